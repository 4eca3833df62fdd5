// Shows the ad the ad-mediation stand-in has on screen: the "Advertisement" interstitial, closable
// after 2 s of real time, and the rewarded video with its 5 s countdown. In the windowed app the
// countdown ends the video as watched; in scripted runs only the script ends it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AdPanel : public eng::Behaviour {
  public:
    static constexpr double InterstitialCloseAfter = 2.0;
    static constexpr double RewardedLength = 5.0;

    eng::Ref<eng::GameObject> interstitialPanel;
    eng::Ref<eng::Button> interstitialClose;
    eng::Ref<eng::GameObject> rewardedPanel;
    eng::Ref<eng::Button> rewardedClose;
    eng::Ref<eng::Text> countdownText;

    void Update() override;
    // The close buttons: an interstitial ends, a rewarded video ends without its reward.
    void CloseClicked();
};
