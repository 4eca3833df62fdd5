// Shakes the object it sits on (the gameplay camera) in a short burst that decays every frame: strong
// when the robot lands, faint while a minigun fires.
#pragma once

#include "engine/core/GameObject.h"

class ShakeCamera : public eng::Behaviour {
  public:
    bool shakePosition = true;
    bool shakeRotation = true;
    // Starting strength of the next shake; callers set it before DoShake.
    float shakeIntensity = 0.5f;
    // Strength lost per frame.
    float shakeDecay = 0.02f;
    eng::Vec3 OriginalPos{0.f};
    eng::Quat OriginalRot{1.f, 0.f, 0.f, 0.f};
    bool isShakeRunning = false;

    // Captures the current pose and starts shaking around it. While a shake runs, a new request only
    // moves the centre of the running one.
    void DoShake();
    // A shake cut short by deactivation must not block every later one.
    void OnDisable() override { isShakeRunning = false; }

  private:
    eng::Routine Shake();
};
