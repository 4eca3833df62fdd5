#include "content/effects/Looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace content::looks {

namespace {

using eng::Color;
using eng::ParticleLook;
using Shape = eng::ParticleSystem::ShapeType;
using Burst = eng::ParticleSystem::Burst;

// A small hash noise, the same every run: the pictures below are drawn once, by code.
float Noise(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.f;
}

// Smooth value noise over a grid of `cell` texels.
float Smooth(float x, float y, float cell, int seed) {
    float gx = x / cell, gy = y / cell;
    int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    float fx = gx - ix, fy = gy - iy;
    fx = fx * fx * (3.f - 2.f * fx);
    fy = fy * fy * (3.f - 2.f * fy);
    float a = Noise(ix, iy, seed), b = Noise(ix + 1, iy, seed);
    float c = Noise(ix, iy + 1, seed), d = Noise(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// A white picture whose alpha is `alpha(u, v)` (u, v in -1..1, v up); the particle's colour tints it.
template <class F>
eng::TexturePtr Picture(const std::string& name, int n, F alpha) {
    auto t = eng::Texture::Solid(name, n, n, 255, 255, 255, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (x + 0.5f) / n * 2.f - 1.f, v = 1.f - (y + 0.5f) / n * 2.f;
            float a = std::clamp(alpha(u, v, x, y), 0.f, 1.f);
            t->pixels[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(a * 255.f);
        }
    return t;
}

eng::MaterialPtr Sprite(const std::string& name, eng::TexturePtr picture, bool emissive) {
    auto m = eng::Material::Create(name, Color::White());
    m->mainTexture = std::move(picture);
    m->transparent = true;
    m->unlit = true;
    m->renderQueue = 3000;
    // Light of its own: what a glow pass takes for bright.
    if (emissive) m->emissionColor = Color::White();
    return m;
}

}  // namespace

eng::MaterialPtr FlameMaterial() {
    static const eng::MaterialPtr m = Sprite(
        "effectFlame",
        Picture("effect-flame", 64,
                [](float u, float v, int x, int y) {
                    // A tongue: round at the bottom, drawn up to a wavering tip.
                    float lift = (v + 1.f) * 0.5f;  // 0 at the bottom, 1 at the top
                    float width =
                        0.62f * std::sqrt(std::max(0.f, 1.f - lift)) * (0.9f + 0.35f * (1.f - lift));
                    float wobble =
                        (Smooth(static_cast<float>(x), static_cast<float>(y), 9.f, 3) - 0.5f) * 0.25f;
                    float across = std::abs(u + wobble * lift) / std::max(width, 0.02f);
                    float body = 1.f - across * across;
                    float base = std::clamp((v + 0.92f) * 5.f, 0.f, 1.f);
                    return body * base *
                           (0.75f + 0.25f * Smooth(static_cast<float>(x), static_cast<float>(y), 5.f, 7));
                }),
        true);
    return m;
}

eng::MaterialPtr SmokeMaterial() {
    static const eng::MaterialPtr m = Sprite(
        "effectSmoke",
        Picture("effect-smoke", 64,
                [](float u, float v, int x, int y) {
                    // A lumpy cloud: a soft disc eaten at its edge by noise, denser in the middle.
                    float r = std::sqrt(u * u + v * v);
                    float lumps = Smooth(static_cast<float>(x), static_cast<float>(y), 12.f, 11) * 0.6f +
                                  Smooth(static_cast<float>(x), static_cast<float>(y), 6.f, 12) * 0.4f;
                    float edge = 1.f - r / (0.65f + 0.35f * lumps);
                    return std::clamp(edge * 2.2f, 0.f, 1.f) * (0.65f + 0.35f * lumps);
                }),
        false);
    return m;
}

eng::MaterialPtr SparkMaterial() {
    static const eng::MaterialPtr m = Sprite("effectSpark",
                                             Picture("effect-spark", 32,
                                                     [](float u, float v, int, int) {
                                                         float r = std::sqrt(u * u + v * v);
                                                         float core = std::clamp((0.45f - r) * 6.f, 0.f, 1.f);
                                                         float halo = std::clamp(1.f - r, 0.f, 1.f);
                                                         return std::max(core, halo * halo * 0.5f);
                                                     }),
                                             true);
    return m;
}

eng::MaterialPtr DebrisMaterial() {
    static const eng::MaterialPtr m =
        Sprite("effectDebris",
               Picture("effect-debris", 32,
                       [](float u, float v, int x, int y) {
                           // A jagged chip, not a soft dot.
                           float n = Smooth(static_cast<float>(x), static_cast<float>(y), 5.f, 21);
                           float d = std::max(std::abs(u), std::abs(v * 1.3f));
                           return d < 0.45f + 0.35f * n ? 1.f : 0.f;
                       }),
               false);
    return m;
}

ParticleLook FireCore(float s) {
    return {.angle = 6.f,
            .radius = 0.3f * s,
            .lifetime = {0.22f, 0.4f},
            .speed = {1.f * s, 1.8f * s},
            .size = {0.55f * s, 0.85f * s},
            .color = {Color(1.f, 0.95f, 0.7f, 1.f), Color(1.f, 0.8f, 0.35f, 1.f)},
            .gravity = -0.15f,
            .rate = 34.f,
            .maxParticles = 24,
            .fadeOverLife = true,
            .fadeTo = Color(1.f, 0.55f, 0.15f, 0.f),
            .growOverLife = true,
            .growFrom = 1.f,
            .growTo = 0.5f};
}

ParticleLook Flames(float s) {
    return {.angle = 10.f,
            .radius = 0.45f * s,
            .lifetime = {0.45f, 0.85f},
            .speed = {1.6f * s, 2.8f * s},
            .size = {0.8f * s, 1.35f * s},
            .rotation = {-12.f, 12.f},
            .color = {Color(1.f, 0.42f, 0.06f, 0.95f), Color(1.f, 0.78f, 0.22f, 0.95f)},
            .gravity = -0.2f,
            .rate = 30.f,
            .maxParticles = 40,
            .fadeOverLife = true,
            .fadeFrom = Color(1.f, 1.f, 1.f, 1.f),
            .fadeTo = Color(0.75f, 0.16f, 0.04f, 0.f),
            .growOverLife = true,
            .growFrom = 0.9f,
            .growTo = 0.3f,
            .prewarm = 1.f};
}

ParticleLook Embers(float s) {
    return {.angle = 28.f,
            .radius = 0.4f * s,
            .lifetime = {1.f, 2.2f},
            .speed = {1.5f * s, 3.5f * s},
            .size = {0.07f, 0.14f},
            .color = {Color(1.f, 0.75f, 0.3f, 1.f), Color(1.f, 0.5f, 0.12f, 1.f)},
            .gravity = -0.12f,
            .rate = 7.f,
            .maxParticles = 20,
            .fadeOverLife = true,
            .fadeTo = Color(1.f, 0.3f, 0.05f, 0.f),
            .prewarm = 2.f};
}

ParticleLook Smoke(float s, float rate, float height) {
    return {.angle = 12.f,
            .radius = 0.5f * s,
            .lifetime = {3.f, 4.5f},
            .speed = {height * 0.2f, height * 0.28f},
            .size = {1.2f * s, 2.f * s},
            .rotation = {0.f, 360.f},
            .color = {Color(0.12f, 0.11f, 0.1f, 0.72f), Color(0.3f, 0.29f, 0.28f, 0.6f)},
            .rate = rate,
            .maxParticles = 60,
            .fadeOverLife = true,
            .growOverLife = true,
            .growFrom = 0.6f,
            .growTo = 2.6f,
            .prewarm = 3.f};  // already billowing when first seen
}

namespace {

ParticleLook Once(ParticleLook look, int count) {
    look.loop = false;
    look.duration = 0.5f;
    look.rate = 0.f;
    look.bursts = {Burst{0.f, count, 1, 0.01f}};
    return look;
}

}  // namespace

ParticleLook FlashBurst(float s) {
    return Once({.shape = Shape::Sphere,
                 .radius = 0.2f * s,
                 .lifetime = {0.14f, 0.22f},
                 .speed = {0.f, 0.5f},
                 .size = {5.f * s, 7.f * s},
                 .color = {Color(1.f, 0.98f, 0.85f, 1.f), Color(1.f, 0.85f, 0.55f, 1.f)},
                 .fadeOverLife = true,
                 .fadeTo = Color(1.f, 0.6f, 0.2f, 0.f),
                 .growOverLife = true,
                 .growFrom = 0.5f,
                 .growTo = 1.3f},
                3);
}

ParticleLook Fireball(float s) {
    return Once({.shape = Shape::Hemisphere,
                 .radius = 0.7f * s,
                 .lifetime = {0.7f, 1.3f},
                 .speed = {2.f * s, 5.5f * s},
                 .size = {1.4f * s, 2.6f * s},
                 .rotation = {-20.f, 20.f},
                 .color = {Color(1.f, 0.5f, 0.1f, 1.f), Color(1.f, 0.88f, 0.4f, 1.f)},
                 .gravity = -0.3f,
                 .fadeOverLife = true,
                 .fadeFrom = Color(1.f, 1.f, 1.f, 1.f),
                 .fadeTo = Color(0.6f, 0.18f, 0.04f, 0.f),
                 .growOverLife = true,
                 .growFrom = 0.45f,
                 .growTo = 1.9f},
                34);
}

ParticleLook BlastSparks(float s) {
    return Once({.shape = Shape::Hemisphere,
                 .radius = 0.3f * s,
                 .lifetime = {0.4f, 0.9f},
                 .speed = {8.f * s, 16.f * s},
                 .size = {0.1f, 0.2f},
                 .color = {Color(1.f, 0.85f, 0.4f, 1.f), Color(1.f, 1.f, 0.8f, 1.f)},
                 .gravity = 0.9f,
                 .fadeOverLife = true,
                 .fadeTo = Color(1.f, 0.4f, 0.1f, 0.f)},
                40);
}

ParticleLook Debris(float s) {
    return Once({.shape = Shape::Hemisphere,
                 .radius = 0.4f * s,
                 .lifetime = {1.f, 1.9f},
                 .speed = {6.f * s, 13.f * s},
                 .size = {0.14f * s, 0.32f * s},
                 .rotation = {0.f, 360.f},
                 .color = {Color(0.08f, 0.08f, 0.08f, 1.f), Color(0.35f, 0.3f, 0.26f, 1.f)},
                 .gravity = 1.3f},
                26);
}

ParticleLook SmokePuff(float s) {
    // A moment after the flash, so the fireball has the first look.
    ParticleLook look = Once({.shape = Shape::Hemisphere,
                              .radius = 1.f * s,
                              .lifetime = {2.f, 3.4f},
                              .speed = {1.f * s, 3.f * s},
                              .size = {2.f * s, 3.4f * s},
                              .rotation = {0.f, 360.f},
                              .color = {Color(0.1f, 0.09f, 0.09f, 0.78f), Color(0.28f, 0.26f, 0.24f, 0.62f)},
                              .gravity = -0.1f,
                              .fadeOverLife = true,
                              .growOverLife = true,
                              .growFrom = 0.6f,
                              .growTo = 1.8f},
                             16);
    look.bursts.front().time = 0.15f;
    return look;
}

ParticleLook AfterSmoke(float s) {
    // Not a loop: it rises for ten seconds after the blast and thins out.
    return {.angle = 9.f,
            .radius = 0.8f * s,
            .lifetime = {4.f, 6.f},
            .speed = {2.f * s, 3.4f * s},
            .size = {1.8f * s, 3.f * s},
            .rotation = {0.f, 360.f},
            .color = {Color(0.13f, 0.12f, 0.12f, 0.62f), Color(0.3f, 0.29f, 0.28f, 0.5f)},
            .gravity = -0.04f,
            .rate = 4.f,
            .loop = false,
            .duration = 10.f,
            .maxParticles = 30,
            .fadeOverLife = true,
            .growOverLife = true,
            .growFrom = 0.5f,
            .growTo = 3.f};
}

ParticleLook CrashSparks() {
    return Once({.shape = Shape::Sphere,
                 .radius = 0.3f,
                 .lifetime = {0.3f, 0.7f},
                 .speed = {4.f, 10.f},
                 .size = {0.08f, 0.16f},
                 .color = {Color(1.f, 0.7f, 0.2f, 1.f), Color(1.f, 1.f, 0.7f, 1.f)},
                 .gravity = 1.f},
                40);
}

ParticleLook Glass() {
    return Once({.shape = Shape::Hemisphere,
                 .radius = 0.5f,
                 .lifetime = {0.6f, 1.f},
                 .speed = {2.f, 5.f},
                 .size = {0.06f, 0.12f},
                 .color = {Color(0.7f, 0.85f, 0.95f, 0.9f)},
                 .gravity = 1.5f},
                20);
}

ParticleLook Dust() {
    return Once({.shape = Shape::Hemisphere,
                 .radius = 1.f,
                 .lifetime = {1.f, 1.8f},
                 .speed = {0.5f, 1.5f},
                 .size = {1.f, 1.8f},
                 .rotation = {0.f, 360.f},
                 .color = {Color(0.55f, 0.52f, 0.48f, 0.5f)},
                 .fadeOverLife = true},
                10);
}

ParticleLook WaterSpray() {
    return {.angle = 4.f,
            .radius = 0.08f,
            .lifetime = {0.9f, 1.3f},
            .speed = {14.f, 17.f},
            .size = {0.25f, 0.45f},
            .rotation = {0.f, 360.f},
            .color = {Color(0.75f, 0.85f, 1.f, 0.75f), Color(0.95f, 0.97f, 1.f, 0.6f)},
            .gravity = 0.7f,
            .rate = 40.f,
            .maxParticles = 70,
            .growOverLife = true,
            .growFrom = 0.5f,
            .growTo = 2.f};
}

ParticleLook ImpactSparks(Color c, int count, float speed) {
    return Once({.shape = Shape::Sphere,
                 .radius = 0.05f,
                 .lifetime = {0.12f, 0.3f},
                 .speed = {speed * 0.5f, speed},
                 .size = {0.05f, 0.12f},
                 .color = {c},
                 .gravity = 1.f,
                 .fadeOverLife = true,
                 .fadeTo = Color(1.f, 0.4f, 0.1f, 0.f)},
                count);
}

ParticleLook ImpactDust() {
    return Once({.shape = Shape::Hemisphere,
                 .radius = 0.1f,
                 .lifetime = {0.4f, 0.8f},
                 .speed = {0.6f, 1.6f},
                 .size = {0.25f, 0.5f},
                 .rotation = {0.f, 360.f},
                 .color = {Color(0.5f, 0.47f, 0.43f, 0.55f), Color(0.35f, 0.33f, 0.3f, 0.5f)},
                 .gravity = 0.1f,
                 .fadeOverLife = true,
                 .growOverLife = true,
                 .growFrom = 0.5f,
                 .growTo = 1.6f},
                4);
}

}  // namespace content::looks
