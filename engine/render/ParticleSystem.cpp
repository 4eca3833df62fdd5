/*
 * Runs a particle effect as a small state machine driven from Update or Simulate, both of which go
 * through Step. Step ages and moves the live particles, drops the dead, refreshes colour and size,
 * then walks the emission clock and hands whole particle counts to Spawn, which fills in start
 * values from the shape and ranges. Play, Pause and Stop only change the state and clock that Step
 * reads, so particles outlive a plain Stop and fade out on later steps.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;

// A range with equal ends returns its value without drawing a random number, so constant settings
// leave the random sequence untouched.
float Pick(const ParticleSystem::Range& r) {
    return r.min == r.max ? r.min : Random::Range(r.min, r.max);
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return detail::Registry<ParticleSystem>::Items();
}

// Also true during the start delay, since the state is already Playing then.
bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && !finished_ && emission.enabled;
}

void ParticleSystem::Play() {
    if (state_ == State::Playing) return;
    // Resuming keeps the clock, the remaining delay and the fractional emission; only a start from
    // Stopped resets them.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    state_ = State::Playing;
    finished_ = false;
    time_ = 0.f;
    delayLeft_ = startDelay;
    rateAccum_ = 0.f;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    state_ = State::Stopped;
    finished_ = false;
    time_ = 0.f;
    rateAccum_ = 0.f;
    if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

// Goes straight to Spawn, so the start delay and emission.enabled don't apply, but maxParticles
// does. While paused, the new particles stay at age 0.
void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count);
}

// Does not apply simulationSpeed. A stopped system only ages its live particles here, and a paused
// one does not change.
void ParticleSystem::Simulate(float seconds) {
    // Small steps, so a long prewarm moves particles as a run of frames would.
    const float step = 0.02f;
    while (seconds > 0.f) {
        float dt = std::min(seconds, step);
        Step(dt);
        seconds -= dt;
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == Space::World || !gameObject()) return p.position;
    return transform().TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
    listing_.Join(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    listing_.Leave();
    // Switching an effect's object off and on again replays it from the start.
    Stop(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    if (state_ == State::Paused) return;
    // Stopped systems are stepped too; otherwise particles left by a plain Stop would never age
    // out.
    Step(Time::deltaTime() * simulationSpeed);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.f || state_ == State::Paused) return;

    // Live particles first, so that the ones born below start this frame at age 0.
    Vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    // Local particles store velocity in the object's axes, so world-down gravity has to be turned
    // into them, or it would tilt with the object.
    if (simulationSpace == Space::Local && gameObject() && gravityModifier != 0.f)
        gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so the result depends on step size; Simulate's
        // short steps matter for this reason.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the expired first keeps normalizedAge below 1 in the colour and size pass.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    for (Particle& p : particles_) {
        float t = p.normalizedAge();
        p.color = colorOverLifetime.enabled
                      ? Times(p.startColor, Mix(colorOverLifetime.start, colorOverLifetime.end, t))
                      : p.startColor;
        p.size =
            sizeOverLifetime.enabled
                ? p.startSize * (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t)
                : p.startSize;
    }

    if (state_ == State::Playing && !finished_) {
        float emitDt = dt;
        if (delayLeft_ > 0.f) {
            delayLeft_ -= dt;
            // Time left over once the delay runs out is still emitted: with 0.01 s of delay left
            // and dt 0.02, emitDt becomes 0.01.
            emitDt = delayLeft_ < 0.f ? -delayLeft_ : 0.f;
            if (delayLeft_ < 0.f) delayLeft_ = 0.f;
        }
        // The floor keeps the loop below advancing; a looping cycle of zero length would never use
        // up emitDt.
        float cycle = duration > 1e-4f ? duration : 1e-4f;
        // Each pass covers time up to the cycle's end at most. With duration 5, time_ 4.99 and dt
        // 0.03, a looping system first covers 4.99 to 5, then wraps to 0 and covers the remaining
        // 0.02.
        while (emitDt > 0.f && !finished_) {
            float from = time_;
            float to = from + emitDt;
            bool ends = to >= cycle;
            float until = ends ? cycle : to;
            if (emission.enabled) {
                rateAccum_ += emission.rateOverTime * (until - from);
                // The fraction is carried over, so low rates still emit: 10 per second at 0.02 s
                // steps adds 0.2 a step, about one particle every five steps.
                int n = static_cast<int>(rateAccum_);
                if (n > 0) {
                    rateAccum_ -= static_cast<float>(n);
                    Spawn(n);
                }
                // A one-shot cycle has no later step to catch a burst set exactly at its end, so
                // the open upper bound is moved one float past it.
                EmitBursts(from, ends && !loop ? std::nextafter(cycle, 2.f * cycle) : until);
            }
            // Only a cycle's end leaves time over; the rest is spent exactly (no float residue).
            emitDt = ends ? emitDt - (cycle - from) : 0.f;
            if (ends) {
                if (loop) {
                    time_ = 0.f;
                } else {
                    time_ = cycle;
                    finished_ = true;
                }
            } else {
                time_ = to;
            }
        }
    }
    // A finished one-shot effect stops once its last particle is gone.
    if (state_ == State::Playing && finished_ && particles_.empty()) {
        state_ = State::Stopped;
        finished_ = false;
        time_ = 0.f;
    }
}

void ParticleSystem::EmitBursts(float from, float to) {
    // Each burst moment belongs to the step whose interval [from, to) holds it.
    for (const Burst& b : emission.bursts) {
        int cycles = std::max(1, b.cycles);
        for (int k = 0; k < cycles; ++k) {
            // Time 1, interval 0.5 and 3 cycles fire at 1, 1.5 and 2. Repeats falling beyond the
            // emission cycle are not reached.
            float t = b.time + static_cast<float>(k) * std::max(0.f, b.interval);
            if (t >= from && t < to) Spawn(b.count);
        }
    }
}

void ParticleSystem::Spawn(int count) {
    // Particles over the cap are dropped, not postponed. If maxParticles was lowered below the
    // live count, room is negative and nothing spawns.
    int room = maxParticles - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    bool world = simulationSpace == Space::World && gameObject();
    Mat4 toWorld = world ? transform().localToWorld() : Mat4(1.f);
    Quat rot = world ? transform().rotation() : Quat(1, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        Vec3 pos(0.f), dir(0.f, 0.f, 1.f);
        if (shape.enabled) {
            switch (shape.type) {
                case ShapeType::Point:
                    break;
                case ShapeType::Cone: {
                    // The further out on the disc, the more the particle leans out of the cone.
                    Vec2 q = Random::insideUnitCircle();
                    // The clamp keeps the tangent finite and non-negative. At angle 25, a particle
                    // on the rim leans 25 degrees and one at the centre goes straight along +Z.
                    float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.f, 89.f)));
                    pos = Vec3(q * shape.radius, 0.f);
                    dir = glm::normalize(Vec3(q * spread, 1.f));
                    break;
                }
                case ShapeType::Sphere:
                case ShapeType::Hemisphere: {
                    Vec3 q = Random::insideUnitSphere();
                    if (shape.type == ShapeType::Hemisphere) q.z = std::abs(q.z);
                    pos = q * shape.radius;
                    float len = glm::length(q);
                    // A point almost at the centre has no usable direction, so +Z avoids dividing
                    // by zero.
                    dir = len > 1e-6f ? q / len : Vec3(0.f, 0.f, 1.f);
                    break;
                }
                case ShapeType::Box:
                    pos = Vec3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f),
                               Random::Range(-0.5f, 0.5f)) *
                          shape.boxSize;
                    break;
            }
        }
        Particle p;
        p.position = world ? Vec3(toWorld * Vec4(pos, 1.f)) : pos;
        // Only the rotation is applied to the direction, so the object's scale does not change the
        // start speed.
        p.velocity = (world ? rot * dir : dir) * Pick(startSpeed);
        p.lifetime = std::max(1e-4f, Pick(startLifetime));
        p.startSize = p.size = Pick(startSize);
        p.rotation = Pick(startRotation);
        // One random value blends all four channels, so the colour lies on the line between the
        // two ends.
        p.startColor = startColor.min == startColor.max
                           ? startColor.min
                           : Mix(startColor.min, startColor.max, Random::value());
        // Step's colour and size pass has already run for this frame, so the over-lifetime start
        // values are applied here for the first draw.
        p.color = colorOverLifetime.enabled ? Times(p.startColor, colorOverLifetime.start) : p.startColor;
        if (sizeOverLifetime.enabled) p.size = p.startSize * sizeOverLifetime.start;
        particles_.push_back(p);
    }
}

}  // namespace eng
