/*
 * Every update reads the banner state from the ad services, shows or hides the two slots and
 * anchors the visible ones over the matching part of the screen. Sizes are worked out in
 * density-independent pixels, while ShownScreenRects reports the laid-out result in screen pixels.
 */
#include "game/services/AdBannerSlots.h"

#include "engine/ui/UiSystem.h"
#include "game/services/BigBannerAd.h"
#include "sdk/AdMediation.h"
#include "sdk/Platform.h"

namespace {

// Places `slot` over the rectangle (x, y from the top-left, w x h) of a W x H screen by anchors alone,
// so it follows the canvas whatever its scale.
void Place(eng::RectTransform& slot, float x, float y, float w, float h, float W, float H) {
    if (W <= 0 || H <= 0) return;
    // Anchors count from the bottom and y from the top, hence the flip. On a 640 x 360 screen the
    // standard banner has x 160 and y 310, giving anchors from (0.25, 0) to about (0.75, 0.14).
    slot.anchorMin = {x / W, 1.f - (y + h) / H};
    slot.anchorMax = {(x + w) / W, 1.f - y / H};
    slot.anchoredPosition = {0, 0};
    slot.sizeDelta = {0, 0};
}

}  // namespace

void AdBannerSlots::Update() {
    // 160 dpi is one pixel per unit; at 480 dpi, 1920 pixels become 640 units.
    float density = sdk::Platform::screenDpi / 160.f;
    float W = static_cast<float>(sdk::Platform::screenWidth) / density;
    float H = static_cast<float>(sdk::Platform::screenHeight) / density;
    if (banner) {
        bool shown = sdk::AdMediation::bannerVisible();
        banner->gameObject()->SetActive(shown);
        if (shown) Place(*banner, (W - BannerWidth) / 2, H - BannerHeight, BannerWidth, BannerHeight, W, H);
    }
    if (bigBanner) {
        const auto& view = BigBannerAd::instance().bannerView();
        bool shown = view && view->visible();
        bigBanner->gameObject()->SetActive(shown);
        if (shown)
            Place(*bigBanner, static_cast<float>(view->x()), static_cast<float>(view->y()),
                  static_cast<float>(view->width()), static_cast<float>(view->height()), W, H);
    }
}

std::vector<eng::Rect> AdBannerSlots::ShownScreenRects() {
    std::vector<eng::Rect> out;
    // The list is empty until a slots object has been enabled.
    AdBannerSlots* slots = instance_.get();
    if (!slots) return out;
    for (const auto* slot : {&slots->banner, &slots->bigBanner}) {
        eng::UiElement e;
        if (eng::RectTransform* rt = slot->get(); rt && eng::UiSystem::ElementOf(rt->gameObject(), e))
            out.push_back(e.screenRect);
    }
    return out;
}
