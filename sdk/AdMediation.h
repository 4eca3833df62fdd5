// Stand-in for the ad-mediation SDK: initialisation with consent, interstitials and the banner by
// placement, the native ad, rewarded videos and their completion notification. Every call is traced
// as kind "ads". What is on screen is kept here; the scene's ad panel shows it, and either the panel's
// timers (windowed app) or the script's "ad complete" / "ad close" (headless) end it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace sdk {

enum class AdKind { None, Interstitial, Rewarded };

struct ShownAd {
    AdKind kind = AdKind::None;
    int placement = -1;
    double shownAt = 0;  // unscaled engine time
};

class AdMediation {
  public:
    // Raised on the frame after Init.
    static inline eng::Event<AdMediation> onInitializationSucceeded{"AdMediation.onInitializationSucceeded"};
    // Raised only when a rewarded video has been watched to the end.
    static inline eng::Event<AdMediation> onRewardedVideoCompleted{"AdMediation.onRewardedVideoCompleted"};

    static void Init(bool userConsent);
    // Init has been called in this app run (its success may still be on its way).
    static bool initStarted();
    static bool isInitialized();
    static bool consent();

    // Shows an interstitial when the SDK is initialised, has an ad and no other ad is on screen.
    static void ShowInterstitial(int placement);
    static void ShowBanner(int placement);
    static void HideBanner();
    static bool bannerVisible();
    static void HideNativeAd(int index);
    static bool IsRewardedVideoAvailable(int placement);
    static void ShowRewardedVideo(int placement);
    static void LoadRewarded(int placement);

    // What is on screen.
    static const ShownAd& Shown();
    // Ends the ad on screen; a rewarded video watched to the end raises onRewardedVideoCompleted.
    static void Finish(bool watchedToEnd);
    // Whether the SDK has ads to show once initialised, interstitials and rewarded videos alike (the
    // script's "ad available"); on at start.
    static void SetAvailable(bool available);

    // Registers the script command "ad complete" | "ad close" | "ad available 0|1".
    static void RegisterCommands();
    // Handles the arguments of the "ad" command; an empty string on success.
    static std::string Command(const std::vector<std::string>& args);

    static void ResetForTests();
};

}  // namespace sdk
