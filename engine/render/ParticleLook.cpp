#include "engine/render/ParticleLook.h"

namespace eng {

void Apply(ParticleSystem& p, const ParticleLook& look) {
    p.shape.type = look.shape;
    p.shape.angle = look.angle;
    p.shape.radius = look.radius;
    p.startLifetime = look.lifetime;
    p.startSpeed = look.speed;
    p.startSize = look.size;
    p.startRotation = look.rotation;
    p.startColor = look.color;
    p.gravityModifier = look.gravity;
    p.emission.rateOverTime = look.rate;
    p.emission.bursts = look.bursts;
    p.loop = look.loop;
    p.duration = look.duration;
    p.maxParticles = look.maxParticles;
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
