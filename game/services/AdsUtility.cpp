#include "game/services/AdsUtility.h"

#include <cctype>

#include "engine/core/Log.h"
#include "game/services/BigBannerAd.h"
#include "sdk/AndroidUtility.h"
#include "sdk/Links.h"
#include "sdk/Platform.h"

void AdsUtility::showAd(int placement) {
    if (interstitialsHeld) return;
    ad_Counter += 1;
    if (ad_Counter == 3) {
        // Every third request goes to the rotation placement instead of the one asked for.
        sdk::AdMediation::ShowInterstitial(0);
        ad_Counter = 0;
    } else {
        sdk::AdMediation::ShowInterstitial(placement);
    }
}

void AdsUtility::showExitAd() {
    sdk::AndroidUtility::CallStatic(fullClassName, "showExitDialog");
    // This request also advances the rotation counter, though either branch of showAd ends at
    // placement 0.
    showAd(0);
}

void AdsUtility::showBanner() {
    sdk::AdMediation::ShowBanner(0);
}

void AdsUtility::hideBanner() {
    log("Hiding Banner in Utils.");
    sdk::AdMediation::HideBanner();
}

AdsUtility::BannerRect AdsUtility::BigBannerRect(BigBannerPosition position) {
    // Integer units from here on. A 1920 x 1080 display at 480 dpi gives 640 x 360, so the banner
    // is 213 wide and 180 high.
    float density = sdk::Platform::screenDpi / 160.f;
    int H = static_cast<int>(static_cast<float>(sdk::Platform::screenHeight) / density);
    int W = static_cast<int>(static_cast<float>(sdk::Platform::screenWidth) / density);
    BannerRect r;
    r.h = static_cast<int>(static_cast<float>(H) * 0.5f);
    r.w = W / 3;
    switch (position) {
        case BigBannerPosition::Left:
            // With W at 640 the margin is 32: Left starts at x 32, Right at 640 - 32 - 213 = 395.
            // Both are centred vertically, at y 90.
            r.x = W / 20;
            r.y = H / 2 - r.h / 2;
            break;
        case BigBannerPosition::Right:
            r.x = W - W / 20 - r.w;
            r.y = H / 2 - r.h / 2;
            break;
        // Any other position goes to the top-left corner with the same size.
        default:
            r.x = 0;
            r.y = 0;
            break;
    }
    return r;
}

void AdsUtility::showBigBanner(BigBannerPosition position) {
    BannerRect r = BigBannerRect(position);
    // ShowBigBanner is given the size first and the corner second.
    BigBannerAd::instance().ShowBigBanner(r.w, r.h, r.x, r.y);
}

void AdsUtility::hideBigBanner() {
    log("Hiding Banner in Utils.");
    BigBannerAd::instance().HideBigBanner();
}

void AdsUtility::showRewardedVideo() {
    log("Rewarded Button Clicked... showRewardedVideo");
    if (sdk::AdMediation::IsRewardedVideoAvailable(4)) {
        sdk::AdMediation::ShowRewardedVideo(4);
        // Asks for the next video straight after showing this one, so a later request can find one
        // ready.
        sdk::AdMediation::LoadRewarded(4);
        log("Rewarded Button Clicked... IsRewardedVideoAvailable 4");
    } else {
        // Nothing is shown now; the load is for a later try, and the toast tells the player.
        sdk::AdMediation::LoadRewarded(4);
        log("Rewarded Button Clicked... NotRewardedVideoAvailable 4");
        sdk::AndroidUtility::CallStatic(fullClassName, "showToast",
                                        {"No Video is Availble, Please Try Later."});
    }
}

void AdsUtility::openRateApp() {
    sdk::Links::Open(storeAppDetailsLink + packageIdentifier);
}

void AdsUtility::sendFeedbackEmail(const std::string& address) {
    std::string subject = "Issues With: " + productName + " Platform: " + sdk::Platform::Name();
    std::string body = "Please Type Your Feedback Below";
    // Subject and body are escaped so that their spaces and punctuation cannot break up the link's
    // query.
    sdk::Links::Open("mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body));
}

std::string AdsUtility::MyEscapeURL(const std::string& text) {
    // Form encoding keeps letters, digits and "*-._", turns a space into "+" and every other byte
    // into %XX; the "+" then becomes "%20" so mail clients do not show it literally.
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: std::isalnum is undefined for negative values other than EOF,
    // and the hex lookup needs an index from 0 to 15.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            out += '%';
            // High half first, then low: ":" is 0x3A and becomes "%3A". Text in UTF-8 is escaped
            // byte by byte.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void AdsUtility::log(const std::string& text) {
    eng::Log::Info(text);
}
