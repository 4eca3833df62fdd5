// How the player's robot and vehicles move and sound beyond what their controllers do: engine notes
// that follow the speed, wind in flight, footfalls on the walking clips' foot plants, the walking
// clips played at the pace of the ground speed (so the feet do not slide), the body leaning into
// turns and into the direction of flight, and clip changes crossfaded instead of snapped.
// None of them changes where anything is or what the controllers decide: they move sounds and the
// robot's parts below its root only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace content {

// A value that follows its target with a time constant, frame-rate independent.
float Follow(float current, float target, float seconds, float dt);

// The loops of a moving thing: an engine whose pitch and level rise with its speed, and the wind,
// heard only once it goes fast. Speed is measured from how far the object moved, so it works for any
// controller. The loops pause while the world is frozen (the pause dialog) and stop with the object.
class EngineVoice : public eng::Behaviour {
  public:
    eng::Ref<eng::AudioSource> engine;  // may be null: wind only
    eng::Ref<eng::AudioSource> wind;    // may be null
    float topSpeed = 30.f;              // m/s at which the engine reaches its top note
    float idlePitch = 0.7f, topPitch = 1.8f;
    float idleVolume = 0.35f, topVolume = 0.75f;
    float windFrom = 8.f;  // m/s below which no wind is heard
    float windTop = 45.f;  // m/s of the loudest wind
    float windVolume = 0.8f;
    // Only while this holds (say, the robot in the air); none: always.
    std::function<bool()> windWhen;

    float speed() const { return speed_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Loop(eng::AudioSource* s, bool on);
    eng::Vec3 last_{0.f};
    bool placed_ = false;
    float speed_ = 0.f;
    bool frozen_ = false;
};

// The robot's gait: plays the walking clips at the ground speed's pace and a footfall each time a
// foot comes down (the clips plant a foot at their start and at their middle).
class Gait : public eng::Behaviour {
  public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::AudioSource> steps;
    eng::AudioClipPtr stepClip;
    // The walking states and the ground speed at which each clip's feet keep still on the ground.
    std::vector<std::pair<std::string, float>> walks;
    float minPace = 0.55f, maxPace = 1.9f;
    float stepVolume = 0.55f;
    // The landing state: one heavier footfall as it begins.
    std::string landState = "Land";

    // The pace the animator plays at now (1 outside the walking states).
    static float PaceFor(float groundSpeed, float naturalSpeed, float minPace, float maxPace);
    void Update() override;

  private:
    void Step(float volume);
    eng::Vec3 last_{0.f};
    bool placed_ = false;
    float speed_ = 0.f;
    int half_ = -1;  // which half of the walking clip was last played
    std::string state_;
    uint32_t dice_ = 12345u;
};

// Leans the robot's body (its "Model" child) into turns on foot, and into the direction of flight in
// the air: pitched along the way it moves, banked with its sideways speed.
class BodyLean : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> model;
    float maxTurnLean = 12.f;     // degrees banked at a full-speed turn on foot
    float maxFlightPitch = 28.f;  // degrees pitched at full flying speed
    float maxFlightBank = 22.f;
    float flySpeed = 18.f;
    // Whether the robot is in the air under its own power.
    std::function<bool()> flying;
    void LateUpdate() override;

  private:
    eng::Vec3 last_{0.f};
    float lastYaw_ = 0.f;
    bool placed_ = false;
    float pitch_ = 0.f, roll_ = 0.f;
};

// Crossfades the robot's parts from the pose they had when the animator changed state (or animation
// set) into the new clip over `seconds`, instead of snapping to its first key.
class PoseFade : public eng::Behaviour {
  public:
    eng::Ref<eng::Animator> animator;
    std::vector<eng::Ref<eng::GameObject>> parts;
    float seconds = 0.22f;

    bool fading() const { return fade_ < seconds; }
    void LateUpdate() override;

  private:
    struct Pose {
        eng::Vec3 position{0.f};
        eng::Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    std::vector<Pose> from_, last_;
    const eng::AnimatorController* controller_ = nullptr;
    std::string state_;
    float fade_ = 1e9f;
};

}  // namespace content
