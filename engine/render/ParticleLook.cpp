#include "engine/render/ParticleLook.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"

namespace eng {

void Apply(ParticleSystem& p, const ParticleLook& look) {
    // At the LOW level every effect keeps its shape with half its particles: overlapping see-through
    // quads are what a software renderer pays for.
    const bool thin = Graphics::quality() == GraphicsQuality::Low;
    auto fewer = [thin](int n) { return thin && n > 1 ? std::max(1, (n + 1) / 2) : n; };
    p.shape.type = look.shape;
    p.shape.angle = look.angle;
    p.shape.radius = look.radius;
    p.startLifetime = look.lifetime;
    p.startSpeed = look.speed;
    p.startSize = look.size;
    p.startRotation = look.rotation;
    p.startColor = look.color;
    p.gravityModifier = look.gravity;
    p.emission.rateOverTime = thin ? look.rate * 0.5f : look.rate;
    p.emission.bursts = look.bursts;
    for (ParticleSystem::Burst& b : p.emission.bursts) b.count = fewer(b.count);
    p.loop = look.loop;
    p.duration = look.duration;
    p.maxParticles = fewer(look.maxParticles);
    p.simulationSpace = look.space;
    p.colorOverLifetime.enabled = look.fadeOverLife;
    p.colorOverLifetime.start = look.fadeFrom;
    p.colorOverLifetime.end = look.fadeTo;
    p.sizeOverLifetime.enabled = look.growOverLife;
    p.sizeOverLifetime.start = look.growFrom;
    p.sizeOverLifetime.end = look.growTo;
    if (look.prewarm > 0.f) p.Simulate(look.prewarm);
}

}  // namespace eng
