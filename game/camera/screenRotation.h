// Turns its object about the vertical axis with the on-screen joystick's horizontal axis: a touch yaw
// for a camera rig.
#pragma once

#include "engine/core/GameObject.h"

class screenRotation : public eng::Behaviour {
  public:
    float horizontalAimingSpeed = 40.f;   // degrees per second at full deflection
    float angleH = 0.f;                   // accumulated, never wrapped
    eng::Transform* cam = nullptr;        // the component's own object
    float horizontalMovementValue = 0.f;  // last clamped axis value

    void Awake() override;
    void LateUpdate() override;
};
