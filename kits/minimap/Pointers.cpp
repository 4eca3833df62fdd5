#include "kits/minimap/Pointers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace kits {

namespace {

constexpr float kPi = 3.14159265f;

uint8_t Byte(float v) {
    return static_cast<uint8_t>(eng::Clamp01(v) * 255.f + 0.5f);
}

// Paints a square picture from `shade`, which gives brightness and coverage at a point of the square
// (x right, y up, both -1..1); four samples a pixel smooth the edges.
eng::TexturePtr Paint(const std::string& name, int size,
                      const std::function<void(float x, float y, float& grey, float& alpha)>& shade) {
    auto t = std::make_shared<eng::Texture>();
    t->name = name;
    t->width = t->height = size;
    t->pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float offsets[2] = {0.25f, 0.75f};
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            float grey = 0.f, alpha = 0.f;
            for (float oy : offsets)
                for (float ox : offsets) {
                    float x = (col + ox) / size * 2.f - 1.f, y = 1.f - (row + oy) / size * 2.f;
                    float g = 0.f, a = 0.f;
                    shade(x, y, g, a);
                    grey += g * a;
                    alpha += a;
                }
            size_t i = (static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)) * 4;
            float g = alpha > 0.f ? grey / alpha : 0.f;
            t->pixels[i] = t->pixels[i + 1] = t->pixels[i + 2] = Byte(g);
            t->pixels[i + 3] = Byte(alpha / 4.f);
        }
    return t;
}

float SegmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 ab = b - a;
    float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - a - ab * h);
}

// Signed distance to a closed outline: negative inside.
float OutlineDistance(eng::Vec2 p, const eng::Vec2* pts, int n) {
    float d = 1e9f;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

template <class Make>
eng::TexturePtr Cached(std::array<eng::TexturePtr, kPointerSteps>& cache, int step, Make make) {
    step = ((step % kPointerSteps) + kPointerSteps) % kPointerSteps;
    if (!cache[static_cast<size_t>(step)]) cache[static_cast<size_t>(step)] = make(step);
    return cache[static_cast<size_t>(step)];
}

// The point turned back by the step's angle: the picture is drawn as if it pointed up.
eng::Vec2 Unturn(float x, float y, int step) {
    float a = PointerStepDegrees(step) * kPi / 180.f;
    float c = std::cos(a), s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
}

}  // namespace

int PointerStep(float degrees) {
    float steps = degrees / (360.f / kPointerSteps);
    int s = static_cast<int>(std::lround(steps));
    return ((s % kPointerSteps) + kPointerSteps) % kPointerSteps;
}

float PointerStepDegrees(int step) {
    return static_cast<float>(step) * 360.f / kPointerSteps;
}

eng::TexturePtr ArrowSprite(int step) {
    static std::array<eng::TexturePtr, kPointerSteps> cache;
    return Cached(cache, step, [](int s) {
        return Paint("pointer-arrow-" + std::to_string(s), 64,
                     [s](float x, float y, float& grey, float& alpha) {
                         static const eng::Vec2 shape[] = {
                             {0.f, 0.92f}, {0.78f, -0.62f}, {0.f, -0.22f}, {-0.78f, -0.62f}};
                         float d = OutlineDistance(Unturn(x, y, s), shape, 4);
                         // White inside, a dark rim so it reads on sky and street alike.
                         alpha = d < 0.f ? 1.f : eng::Clamp01(1.f - d / 0.03f);
                         grey = d < -0.13f ? 1.f : 0.12f;
                     });
    });
}

eng::TexturePtr ConeSprite(int step) {
    static std::array<eng::TexturePtr, kPointerSteps> cache;
    return Cached(cache, step, [](int s) {
        return Paint(
            "pointer-cone-" + std::to_string(s), 64, [s](float x, float y, float& grey, float& alpha) {
                eng::Vec2 p = Unturn(x, y, s);
                float r = glm::length(p);
                float off = std::abs(std::atan2(p.x, p.y)) * 180.f / kPi;  // degrees off the cone's axis
                grey = 1.f;
                alpha =
                    eng::Clamp01((36.f - off) / 4.f) * eng::Clamp01((1.f - r) / 0.1f) * (0.85f - 0.45f * r);
            });
    });
}

eng::TexturePtr RingSprite() {
    static eng::TexturePtr ring = Paint("pointer-ring", 96, [](float x, float y, float& grey, float& alpha) {
        float r = std::sqrt(x * x + y * y);
        float band = std::abs(r - 0.76f);
        alpha = eng::Clamp01(1.f - (band - 0.2f) / 0.03f);
        grey = band < 0.13f ? 1.f : 0.12f;
    });
    return ring;
}

}  // namespace kits
