// The front end's pictures, drawn by code into textures: rounded panels and buttons with a lip and a
// gloss, icons (coin, lock, play, arrows, star, check), backgrounds, and the robots' portraits
// in each robot's colours. Every picture is cached by its parameters, so a scene reload reuses them,
// and kept in the asset cache on disk, so a later start reads it instead of drawing it.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace content::art {

// A small vector painter over an RGBA image: shapes are signed-distance functions filled with a
// one-pixel soft edge and blended over what is already there. Coordinates are pixels, y down.
class Painter {
  public:
    Painter(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // `distance(p)` is negative inside the shape; `bounds` limits the pixels visited (x, y, w, h).
    // `color` is one colour or a function giving the colour at each pixel.
    template <class D, class C>
    void Fill(const D& distance, const C& color, eng::Vec4 bounds);

    void RoundRect(float x, float y, float w, float h, float radius, eng::Color color);
    // Top colour to bottom colour.
    void RoundRectGradient(float x, float y, float w, float h, float radius, eng::Color top,
                           eng::Color bottom);
    void Circle(float cx, float cy, float radius, eng::Color color);
    void Ring(float cx, float cy, float radius, float thickness, eng::Color color);
    // A thick line with round ends.
    void Capsule(eng::Vec2 a, eng::Vec2 b, float radius, eng::Color color);
    // Any simple polygon, points in order.
    void Polygon(const std::vector<eng::Vec2>& points, eng::Color color);

    eng::TexturePtr Build(const std::string& name) const;

  private:
    void Blend(int x, int y, eng::Color c, float coverage);
    int width_, height_;
    std::vector<float> rgba_;
};

template <class D, class C>
void Painter::Fill(const D& distance, const C& color, eng::Vec4 bounds) {
    int x0 = std::max(0, static_cast<int>(std::floor(bounds.x)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(bounds.y)) - 1);
    int x1 = std::min(width_, static_cast<int>(std::ceil(bounds.x + bounds.z)) + 1);
    int y1 = std::min(height_, static_cast<int>(std::ceil(bounds.y + bounds.w)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            eng::Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // One pixel of soft edge keeps curves smooth when the picture is scaled.
            float coverage = 0.5f - distance(p);
            if (coverage <= 0.f) continue;
            if (coverage > 1.f) coverage = 1.f;
            if constexpr (std::is_same_v<C, eng::Color>)
                Blend(x, y, color, coverage);
            else
                Blend(x, y, color(p), coverage);
        }
}

eng::Color Hex(unsigned rgb, float alpha = 1.f);
eng::Color Shade(eng::Color c, float factor);  // < 1 darker, > 1 lighter (clamped)
eng::Color Mix(eng::Color a, eng::Color b, float t);

// A rounded panel of `w` × `h` canvas pixels: a border, a vertical gradient and a soft inner glow.
eng::TexturePtr Panel(int w, int h, int radius, eng::Color top, eng::Color bottom, eng::Color border,
                      int borderWidth);
// A chunky button face: a darker lip under a lighter top, a thin dark outline and a gloss.
eng::TexturePtr ButtonFace(int w, int h, int radius, eng::Color color);
// A flat rounded shape in white, tinted by the image colour (bar tracks and fills, backdrops).
eng::TexturePtr RoundMask(int w, int h, int radius);
// Top to bottom gradient over the whole texture (screen backgrounds), with soft diagonal stripes.
eng::TexturePtr Backdrop(eng::Color top, eng::Color bottom, bool stripes);
// A soft radial light, white, tinted by the image colour.
eng::TexturePtr Glow();

eng::TexturePtr CoinIcon();
eng::TexturePtr LockIcon();
eng::TexturePtr PlayIcon();  // a white triangle in a circle, for watch-video buttons
eng::TexturePtr ArrowIcon(bool left);
eng::TexturePtr StarIcon(eng::Color color);
eng::TexturePtr CheckBadge();
eng::TexturePtr SparkDot();  // a soft dot for particles

// A robot drawn from the front in its colours; `variant` 0..3 changes the head and the shoulders.
struct RobotLook {
    eng::Color body;
    eng::Color accent;
    eng::Color visor;
    int variant = 0;
};
eng::TexturePtr RobotPortrait(const RobotLook& look);

// A picture of the caller's own, drawn by `draw` the first time `key` is asked for and kept like
// the ones above. The key names everything the drawing depends on.
eng::TexturePtr Picture(const std::string& key, const std::function<eng::TexturePtr()>& draw);

// Number of pictures held so far, drawn or read from the asset cache (tests of the cache).
size_t CacheSize();
// Keeps the pictures held so far in the asset cache (content/services/AssetCache.h) when any were
// drawn since it was read: the next start reads them instead of drawing them.
void StoreCache();
// Forgets the pictures held; the next one asked for reads the asset cache again (tests).
void ForgetCache();

}  // namespace content::art
