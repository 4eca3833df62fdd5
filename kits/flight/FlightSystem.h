// The flight kit's craft: a rigid body flown along its nose at a wanted speed. The pilot (a player
// control or an AI) feeds it an axis input (roll, pitch), a turn input and a speed-up input each
// frame; `Speed` is the wanted air speed and may be written by anyone. Gravity stays off; the craft
// holds itself a little above whatever is below it, so a slow craft hovers instead of falling.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

namespace eng {
class Rigidbody;
}

namespace kits {

class FlightSystem : public eng::Behaviour {
  public:
    float Speed = 0.f;            // wanted air speed, metres per second
    float acceleration = 12.f;    // how fast the air speed closes on Speed (m/s²), doubled by speed-up
    float turnRate = 70.f;        // degrees per second of heading at full turn input
    float pitchRate = 45.f;       // degrees per second of pitch at full axis input
    float maxPitch = 35.f;        // nose up or down at most this far
    float maxBank = 30.f;         // visual roll at full roll input
    float levelSharpness = 1.5f;  // how fast pitch and roll return when the stick is let go (1/s)
    float minHeight = 2.5f;       // clearance kept above the ground below
    float maxAltitude = 160.f;    // world height the craft does not climb past
    int groundLayers = ~(1 << eng::LayerMask::kIgnoreRaycast);

    // Pilot inputs, held until changed.
    void AxisControl(eng::Vec2 axis);  // x rolls (and yaws with it), y pitches (positive: nose up)
    void TurnControl(float turn);      // -1 left .. 1 right
    void SpeedUp(float amount);        // 0..1 extra acceleration toward Speed

    float airSpeed() const { return airSpeed_; }
    float pitch() const { return pitch_; }
    float heading() const { return yaw_; }
    eng::Rigidbody* body() const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    eng::Ref<eng::Rigidbody> body_;
    eng::Vec2 axis_{0.f};
    float turn_ = 0.f;
    float speedUp_ = 0.f;
    float airSpeed_ = 0.f;
    float yaw_ = 0.f, pitch_ = 0.f, roll_ = 0.f;
};

}  // namespace kits
