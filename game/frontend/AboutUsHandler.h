// The about-us screen: links to the maker's social pages, its other apps and the privacy policy, and
// a back button that reloads the scene onto the main menu.
#pragma once

#include <string>

#include "engine/core/GameObject.h"

class AboutUsHandler : public eng::Behaviour {
  public:
    // Link targets, authored from the game's settings.
    std::string facebookLink;
    std::string youtubeLink;
    std::string googlePlusLink;
    std::string twitterLink;
    std::string moreAppsLink;
    std::string privacyPolicyLink;

    void Fb();
    void Yt();
    void Gplus();
    void Tw();
    void MoreAppsButton();
    void PrivacyPolicy();
    void BackButtonClicked();

  private:
    void Open(const std::string& link);
};
