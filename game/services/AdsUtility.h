// Static facade through which the screens request interstitials (with the every-third rotation to
// placement 0), banners, the large banner, rewarded videos, the exit dialog, the store page and the
// feedback mail. Every call ends in the ad SDK stand-ins of sdk/.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/services/BigBannerPosition.h"
#include "sdk/AdMediation.h"

class AdsUtility {
  public:
    // Class on which the exit dialog and toasts are called (a setting).
    static inline std::string fullClassName = "com.mechshift.game.Utility";
    // Interstitial requests since the last rotation to placement 0.
    static inline int ad_Counter = 0;

    // Settings: the store's app-details link (the package identifier is appended) and the names the
    // feedback mail reports.
    static inline std::string storeAppDetailsLink = "https://play.google.com/store/apps/details?id=";
    static inline std::string packageIdentifier = "com.mechshift.game";
    static inline std::string productName = "Mechshift";

    static void showAd(int placement);
    // While held, showAd serves nothing: a pause the window's losing focus made is no moment for a
    // full-screen ad, which the player would meet on coming back.
    static inline bool interstitialsHeld = false;
    static void showExitAd();
    static void showBanner();
    static void hideBanner();
    static void showBigBanner(BigBannerPosition position);
    static void hideBigBanner();
    static void showRewardedVideo();
    static void openRateApp();
    static void sendFeedbackEmail(const std::string& address);
    static std::string MyEscapeURL(const std::string& text);
    static void log(const std::string& text);

    // The ad-mediation SDK operations some screens use directly.
    static bool isSdkInitialized() { return sdk::AdMediation::isInitialized(); }
    static void hideNativeAd(int index = 2) { sdk::AdMediation::HideNativeAd(index); }
    static bool isRewardedVideoAvailable() { return sdk::AdMediation::IsRewardedVideoAvailable(4); }
    static bool isRewardedVideoShowing() { return sdk::AdMediation::Shown().kind == sdk::AdKind::Rewarded; }
    // Raised when a rewarded video has been watched to the end; a screen subscribes while it is
    // active and grants its reward there.
    static inline eng::Event<sdk::AdMediation>& rewardedVideoCompleted =
        sdk::AdMediation::onRewardedVideoCompleted;

    // The large banner's rectangle for the display in sdk::Platform, in density-independent pixels.
    struct BannerRect {
        int w = 0, h = 0, x = 0, y = 0;
    };
    static BannerRect BigBannerRect(BigBannerPosition position);

    static void ResetForTests() { ad_Counter = 0; }
};
