// A particle effect simulated on the CPU in Update, so a headless run holds the same particles as a
// drawn one: emission over time and in bursts from a shape, start ranges, gravity, colour and size
// over lifetime. The front end draws particles() as camera-facing quads with `material`.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Registry.h"

namespace eng {

class ParticleSystem : public Behaviour {
  public:
    // A value picked uniformly between min and max (both included) for each new particle.
    struct Range {
        float min = 0.f, max = 0.f;
        Range() = default;
        Range(float v) : min(v), max(v) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    struct ColorRange {
        Color min = Color::White(), max = Color::White();
        ColorRange() = default;
        ColorRange(Color c) : min(c), max(c) {}
        ColorRange(Color lo, Color hi) : min(lo), max(hi) {}
    };
    struct Burst {
        float time = 0.f;  // seconds into the cycle
        int count = 10;
        int cycles = 1;  // how often it repeats within one cycle of `duration`
        float interval = 0.01f;
    };
    enum class ShapeType { Point, Cone, Sphere, Hemisphere, Box };
    enum class Space { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct Particle {
        Vec3 position{0.f};  // in `simulationSpace`
        Vec3 velocity{0.f};
        float startSize = 1.f;
        float size = 1.f;
        Color startColor = Color::White();
        Color color = Color::White();
        float rotation = 0.f;  // degrees about the view axis
        float age = 0.f;
        float lifetime = 1.f;
        float normalizedAge() const { return lifetime > 0.f ? age / lifetime : 1.f; }
    };

    // Main settings.
    float duration = 5.f;  // length of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // starts playing each time the component becomes active
    float startDelay = 0.f;
    Range startLifetime{5.f};
    Range startSpeed{5.f};
    Range startSize{1.f};
    Range startRotation{0.f};
    ColorRange startColor;
    float gravityModifier = 0.f;  // times the world gravity of 9.81 m/s² downwards
    Space simulationSpace = Space::Local;
    float simulationSpeed = 1.f;
    int maxParticles = 1000;

    struct Emission {
        bool enabled = true;  // off: no new particles, the live ones carry on
        float rateOverTime = 10.f;
        std::vector<Burst> bursts;
    } emission;

    // Where particles start and which way they go: a cone opens along +Z from a disc of `radius`;
    // a sphere throws them outwards from inside `radius`; a box throws them along +Z.
    struct Shape {
        bool enabled = true;
        ShapeType type = ShapeType::Cone;
        float angle = 25.f;  // cone half angle, degrees
        float radius = 1.f;
        Vec3 boxSize{1.f};
    } shape;

    struct ColorOverLifetime {
        bool enabled = false;
        Color start = Color::White();  // multiplies the start colour
        Color end = Color(1, 1, 1, 0);
    } colorOverLifetime;

    struct SizeOverLifetime {
        bool enabled = false;
        float start = 1.f;  // multiplies the start size
        float end = 0.f;
    } sizeOverLifetime;

    // Drawing.
    MaterialPtr material;
    bool rendererEnabled = true;

    // Starts emitting from the beginning of a cycle; no effect while already playing.
    void Play();
    // Stops emitting; live particles finish their lives unless asked to clear.
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    // Freezes the simulation; Play resumes it.
    void Pause();
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` at once (prewarming, tests).
    void Simulate(float seconds);

    // Playing: started and not stopped (a finished non-looping system stops once its last
    // particle has died).
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    // Emitting, or particles still alive.
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    float time() const { return time_; }  // seconds into the current cycle
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position in world space, whatever the simulation space.
    Vec3 WorldPosition(const Particle& p) const;

    // Active systems in the order they were enabled.
    static const std::vector<ParticleSystem*>& All();

    void OnEnable() override;
    // Switching the object off stops and clears the effect; on again, playOnAwake replays it.
    void OnDisable() override;
    void Update() override;

  private:
    enum class State { Stopped, Playing, Paused };
    void Step(float dt);
    void Spawn(int count);
    void EmitBursts(float from, float to);

    State state_ = State::Stopped;
    bool finished_ = false;  // a non-looping cycle ran to its end
    float time_ = 0.f;
    float delayLeft_ = 0.f;
    float rateAccum_ = 0.f;
    std::vector<Particle> particles_;
    detail::Listing<ParticleSystem> listing_;
};

}  // namespace eng
