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
    rt->anchoredPosition = home_;
    transform().SetLocalScale(homeScale_);
    std::vector<eng::Rect> banners = AdBannerSlots::ShownScreenRects();
    if (banners.empty()) return;
    eng::UiElement e;
    if (!eng::UiSystem::ElementOf(gameObject(), e) || e.scaleFactor <= 0.f) return;
    const float k = e.scaleFactor;
    const float m = margin * k;
    const eng::Vec2 screen = eng::UiSystem::screenSize();
    eng::Rect p = e.screenRect;
    float scale = 1.f;

    for (const eng::Rect& b : banners) {
        if (!Overlap(p, b, m)) continue;
        // The four ways out, each with the room it leaves for the panel (screen pixels, y down).
        struct Way {
            float dx, dy, room, size;
        };
        const Way ways[] = {
            {b.x - m - p.xMax(), 0.f, b.x - 2.f * m, p.width},                   // left of it
            {b.xMax() + m - p.x, 0.f, screen.x - b.xMax() - 2.f * m, p.width},   // right of it
            {0.f, b.y - m - p.yMax(), b.y - 2.f * m, p.height},                  // above it
            {0.f, b.yMax() + m - p.y, screen.y - b.yMax() - 2.f * m, p.height},  // below it
        };
        const Way* best = nullptr;
        float bestCost = std::numeric_limits<float>::max();
        for (const Way& w : ways) {
            if (w.room <= 0.f) continue;
            // A way that needs the panel shrunk costs more than any plain move.
            float shrink = std::min(1.f, w.room / w.size);
            float cost = std::abs(w.dx) + std::abs(w.dy) + (shrink < 1.f ? 1e6f * (1.f - shrink) : 0.f);
            if (cost < bestCost) {
                bestCost = cost;
                best = &w;
            }
        }
        if (!best) continue;
        float shrink = std::min(1.f, best->room / best->size);
        if (shrink < 1.f) {
            // Shrunk about its centre, then placed against the banner.
            eng::Vec2 c = p.center();
            p = {c.x - p.width * shrink * 0.5f, c.y - p.height * shrink * 0.5f, p.width * shrink,
                 p.height * shrink};
            scale *= shrink;
        }
        float dx = 0.f, dy = 0.f;
        if (best == &ways[0]) dx = b.x - m - p.xMax();
        if (best == &ways[1]) dx = b.xMax() + m - p.x;
        if (best == &ways[2]) dy = b.y - m - p.yMax();
        if (best == &ways[3]) dy = b.yMax() + m - p.y;
        // Along the banner's side the panel still stays on screen.
        if (dx != 0.f) dy = Within(0.f, m - p.y, screen.y - m - p.yMax());
        if (dy != 0.f) dx = Within(0.f, m - p.x, screen.x - m - p.xMax());
        p.x += dx;
        p.y += dy;
        // Screen y runs down, the canvas's up.
        rt->anchoredPosition += eng::Vec2(dx / k, -dy / k);
    }
    if (scale < 1.f) transform().SetLocalScale(homeScale_ * eng::Vec3(scale, scale, 1.f));
}
