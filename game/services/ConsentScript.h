// Asks the player once for ad consent (its first child is the dialog) and starts the ad SDKs with the
// answer; every later start of the app starts them with the answer stored. Reloads of the scene within
// one run keep the answer given.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class ConsentScript : public eng::Behaviour {
  public:
    std::string PrivacyPolicyLink;
    std::string TempPrivacyPolicyLink;
    std::string TermConditionsLink;
    // The consent dialog: the first child, taken when the object first runs.
    eng::Ref<eng::GameObject> consentDialog;

    void Awake() override;
    void OnDisable() override;

    void YesClicked();
    void NoClicked();
    void InitilizedSDKs(bool consent);
    void openPrivacyPolicy();
    void openTermPolicy();

  private:
    eng::Subscriptions subs_;
};
