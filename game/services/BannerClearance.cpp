#include "game/services/BannerClearance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/UiSystem.h"
#include "game/services/AdBannerSlots.h"

namespace {

// Like std::clamp, but a range turned inside out (a panel taller than the screen) keeps its low end.
float Within(float v, float lo, float hi) {
    return std::max(lo, std::min(v, hi));
}

bool Overlap(const eng::Rect& a, const eng::Rect& b, float gap) {
    return a.x < b.xMax() + gap && b.x < a.xMax() + gap && a.y < b.yMax() + gap && b.y < a.yMax() + gap;
}

}  // namespace

void BannerClearance::Awake() {
    if (auto* rt = GetComponent<eng::RectTransform>()) home_ = rt->anchoredPosition;
    homeScale_ = transform().localScale();
}

void BannerClearance::Apply() {
    auto* rt = GetComponent<eng::RectTransform>();
    if (!rt) return;
    // Laid out from where it was built every time, so it follows a banner that moves or goes.
    rt->anchoredPosition = home_;
    eng::Vec2 offset{0.f};
    float scale = Clearance(offset);
    rt->anchoredPosition = home_ + offset;
    eng::Vec3 wantScale = homeScale_ * eng::Vec3(scale, scale, 1.f);
    if (transform().localScale() != wantScale) transform().SetLocalScale(wantScale);
}

float BannerClearance::Clearance(eng::Vec2& offset) const {
    std::vector<eng::Rect> banners = AdBannerSlots::ShownScreenRects();
    float scale = 1.f;
    if (banners.empty()) return scale;
    eng::UiElement e;
    if (!eng::UiSystem::ElementOf(gameObject(), e) || e.scaleFactor <= 0.f) return scale;
    const float k = e.scaleFactor;
    const float m = margin * k;
    const eng::Vec2 screen = eng::UiSystem::screenSize();
    // The panel with what stands out of it (a dialog's title ribbon sits half above its top edge),
    // as built: a shrink left from the last frame undone about the panel's centre, its pivot.
    eng::Rect p = e.screenRect;
    eng::Vec2 pivot = e.screenRect.center();
    for (const auto& child : gameObject()->children()) {
        eng::UiElement c;
        if (!child->activeSelf() || !eng::UiSystem::ElementOf(child.get(), c)) continue;
        const float x0 = std::min(p.x, c.screenRect.x), y0 = std::min(p.y, c.screenRect.y);
        const float x1 = std::max(p.xMax(), c.screenRect.xMax()),
                    y1 = std::max(p.yMax(), c.screenRect.yMax());
        p = {x0, y0, x1 - x0, y1 - y0};
    }
    // Scaled by `f` about the pivot.
    auto scaled = [&pivot](const eng::Rect& r, float f) {
        return eng::Rect{pivot.x + (r.x - pivot.x) * f, pivot.y + (r.y - pivot.y) * f, r.width * f,
                         r.height * f};
    };
    float now = homeScale_.x != 0.f ? transform().localScale().x / homeScale_.x : 1.f;
    if (now > 0.f && now != 1.f) p = scaled(p, 1.f / now);

    for (const eng::Rect& b : banners) {
        if (!Overlap(p, b, m)) continue;
        // The four ways out, each with the room it leaves for the panel (screen pixels, y down).
        struct Way {
            float room, size;
        };
        const Way ways[] = {
            {b.x - 2.f * m, p.width},                   // left of it
            {screen.x - b.xMax() - 2.f * m, p.width},   // right of it
            {b.y - 2.f * m, p.height},                  // above it
            {screen.y - b.yMax() - 2.f * m, p.height},  // below it
        };
        auto moveFor = [&](int way, const eng::Rect& r) {
            switch (way) {
                case 0:
                    return eng::Vec2(b.x - m - r.xMax(), Within(0.f, m - r.y, screen.y - m - r.yMax()));
                case 1:
                    return eng::Vec2(b.xMax() + m - r.x, Within(0.f, m - r.y, screen.y - m - r.yMax()));
                case 2:
                    return eng::Vec2(Within(0.f, m - r.x, screen.x - m - r.xMax()), b.y - m - r.yMax());
                default:
                    return eng::Vec2(Within(0.f, m - r.x, screen.x - m - r.xMax()), b.yMax() + m - r.y);
            }
        };
        int best = -1;
        float bestCost = std::numeric_limits<float>::max();
        for (int i = 0; i < 4; ++i) {
            if (ways[i].room <= 0.f) continue;
            // A way that needs the panel shrunk costs more than any plain move.
            float shrink = std::min(1.f, ways[i].room / ways[i].size);
            eng::Vec2 d = moveFor(i, p);
            float cost = std::abs(d.x) + std::abs(d.y) + (shrink < 1.f ? 1e6f * (1.f - shrink) : 0.f);
            if (cost < bestCost) {
                bestCost = cost;
                best = i;
            }
        }
        if (best < 0) continue;
        float shrink = std::min(1.f, ways[best].room / ways[best].size);
        if (shrink < 1.f) {
            // Shrunk about its pivot, then placed beside the banner.
            p = scaled(p, shrink);
            scale *= shrink;
        }
        eng::Vec2 d = moveFor(best, p);
        p.x += d.x;
        p.y += d.y;
        pivot += d;
        // Screen y runs down, the canvas's up.
        offset += eng::Vec2(d.x / k, -d.y / k);
    }
    return scale;
}
