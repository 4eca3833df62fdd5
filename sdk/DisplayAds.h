// Stand-in for the display-ad SDK: banner views of a custom size and position (density-independent
// pixels from the top-left corner), ad requests with extras, load, hide and destroy. A load reports
// loaded (or failed, for a view without an ad unit) on the next frame. Calls are traced as kind "ads".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace sdk {

class AdRequest {
  public:
    AdRequest& AddExtra(const std::string& key, const std::string& value) {
        extras[key] = value;
        return *this;
    }
    std::map<std::string, std::string> extras;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, int width, int height, int x,
                                              int y);
    ~BannerView();

    eng::Event<BannerView> OnAdLoaded{"BannerView.OnAdLoaded"};
    eng::Event<BannerView, std::string> OnAdFailedToLoad{"BannerView.OnAdFailedToLoad"};

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int x() const { return x_; }
    int y() const { return y_; }
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_ && loaded_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    const AdRequest& lastRequest() const { return request_; }

    // Views that are not destroyed (for drawing them).
    static std::vector<std::shared_ptr<BannerView>> Live();

  private:
    BannerView() = default;
    std::string adUnitId_;
    int width_ = 0, height_ = 0, x_ = 0, y_ = 0;
    bool loaded_ = false, visible_ = true, destroyed_ = false;
    AdRequest request_;
};

}  // namespace sdk
