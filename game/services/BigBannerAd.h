// The one large banner of custom size, shown through the display-ad SDK. It lives for the whole app
// run (one object for the process, never part of a scene), so its banner view outlives scene loads.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "sdk/DisplayAds.h"

class BigBannerAd {
  public:
    static BigBannerAd& instance();

    // Authored: non-personalised ads are asked for while false; ConsentScript overwrites it.
    bool m_consent = false;
    // The display-ad SDK's ad unit for the large banner.
    std::string BigBannerId;

    // Takes the authored values the first time only, as the first of several authored copies would.
    void Configure(const std::string& bigBannerId, bool consent);

    // Replaces any banner with a new one of w x h at (x, y) and loads it.
    void ShowBigBanner(int w, int h, int x, int y);
    // Hides and destroys the banner, if there is one.
    void HideBigBanner();

    const std::shared_ptr<sdk::BannerView>& bannerView() const { return bannerView_; }
    const sdk::AdRequest& lastRequest() const { return request_; }

    static void ResetForTests();

  private:
    std::shared_ptr<sdk::BannerView> bannerView_;
    sdk::AdRequest request_;
    eng::EventToken loadedToken_ = 0, failedToken_ = 0;
    bool configured_ = false;
};
