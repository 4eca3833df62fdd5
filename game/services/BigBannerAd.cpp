/*
 * Holds at most one banner view at a time. Showing a banner drops the old view before it creates,
 * subscribes to and loads the next, and hiding resets the pointer, so a null bannerView_ means no
 * banner exists.
 */
#include "game/services/BigBannerAd.h"

#include "engine/core/Log.h"

BigBannerAd& BigBannerAd::instance() {
    static BigBannerAd ad;
    return ad;
}

void BigBannerAd::Configure(const std::string& bigBannerId, bool consent) {
    // Later calls change nothing, so a consent answer written to m_consent since the first one
    // survives them.
    if (configured_) return;
    configured_ = true;
    BigBannerId = bigBannerId;
    m_consent = consent;
}

void BigBannerAd::ShowBigBanner(int w, int h, int x, int y) {
    if (bannerView_) {
        // The tokens belong to the old view, so they are given back before the new view's tokens
        // overwrite them.
        bannerView_->OnAdLoaded.Unsubscribe(loadedToken_);
        bannerView_->OnAdFailedToLoad.Unsubscribe(failedToken_);
        bannerView_->Destroy();
        bannerView_.reset();
    }
    bannerView_ = sdk::BannerView::Create(BigBannerId, w, h, x, y);
    loadedToken_ = bannerView_->OnAdLoaded.Subscribe([] { eng::Log::Info("Big banner loaded."); });
    failedToken_ = bannerView_->OnAdFailedToLoad.Subscribe(
        [](std::string reason) { eng::Log::Info("Big banner failed to load: " + reason); });
    // Starts from an empty request, so an "npa" extra from an earlier show does not linger once
    // consent is given.
    request_ = sdk::AdRequest{};
    if (!m_consent) request_.AddExtra("npa", "1");  // non-personalised ads
    bannerView_->LoadAd(request_);
}

void BigBannerAd::HideBigBanner() {
    if (!bannerView_) return;
    bannerView_->Hide();
    bannerView_->Destroy();
    bannerView_.reset();
}

void BigBannerAd::ResetForTests() {
    BigBannerAd& ad = instance();
    if (ad.bannerView_) ad.bannerView_->Destroy();
    // Replacing the whole object also clears configured_, so the next Configure takes effect
    // again.
    ad = BigBannerAd{};
}
