// A particle effect's look as one value: the settings a preset (fire, smoke, sparks, a tracer) gives a
// ParticleSystem, written as one initialiser and set by Apply in one place instead of field by field
// in every builder. `prewarm` simulates that many seconds at once, so a looping effect is already in
// full swing when first seen.
#pragma once

#include <vector>

#include "engine/render/ParticleSystem.h"

namespace eng {

struct ParticleLook {
    using Range = ParticleSystem::Range;
    using ColorRange = ParticleSystem::ColorRange;

    ParticleSystem::ShapeType shape = ParticleSystem::ShapeType::Cone;
    float angle = 25.f;  // cone half angle, degrees
    float radius = 1.f;
    Range lifetime{5.f};
    Range speed{5.f};
    Range size{1.f};
    Range rotation{0.f};
    ColorRange color;
    float gravity = 0.f;
    float rate = 10.f;                          // particles a second
    std::vector<ParticleSystem::Burst> bursts;  // a burst list makes a one-off unless `loop`
    bool loop = true;
    float duration = 5.f;
    int maxParticles = 1000;
    ParticleSystem::Space space = ParticleSystem::Space::World;
    bool fadeOverLife = false;  // colour over lifetime from `fadeFrom` to `fadeTo`
    Color fadeFrom = Color::White();
    Color fadeTo = Color(1.f, 1.f, 1.f, 0.f);
    bool growOverLife = false;  // size over lifetime from `growFrom` to `growTo`
    float growFrom = 1.f, growTo = 0.f;
    float prewarm = 0.f;
};

// Sets every setting of `look` on `p` (and prewarms it).
void Apply(ParticleSystem& p, const ParticleLook& look);

}  // namespace eng
