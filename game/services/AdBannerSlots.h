// Draws where the banners of the ad stand-ins sit: the mediation banner at the bottom centre and the
// large banner at the rectangle it was created with (density-independent pixels of sdk::Platform's
// display), so the windowed app shows what a phone would. A banner takes the presses that land on it,
// as a real ad view does: nothing below it is pressed through it.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

class AdBannerSlots : public eng::Behaviour {
  public:
    // The standard banner's size in density-independent pixels.
    static constexpr int BannerWidth = 320;
    static constexpr int BannerHeight = 50;

    eng::Ref<eng::RectTransform> banner;
    eng::Ref<eng::RectTransform> bigBanner;

    void OnEnable() override { instance_ = this; }
    void Update() override;

    // Where the banners on screen are now, in screen pixels (y down).
    static std::vector<eng::Rect> ShownScreenRects();

  private:
    static inline eng::Ref<AdBannerSlots> instance_;
};
