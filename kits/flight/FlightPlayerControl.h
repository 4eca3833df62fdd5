// The flight kit's player control: every frame while active it flies its craft from two joystick
// axes (by default "PlaneHorizontal" and "PlaneVertical"): axis control with the horizontal value and
// the negated vertical value, turn control with the horizontal value, speed-up with the vertical value.
// The wanted speed is `boostSpeed` while a boost is held, else `cruiseSpeed` while the vertical axis
// is off centre and 0 when it is centred; `holdSpeed` says a zone of the game has taken it over.
// Steering axes may be named besides (the view's: the mouse, a drag on the look area, the right
// stick): they steer where the craft goes, turning and climbing it as they would turn the view, and
// while they steer the craft flies on at cruise speed, as it does on the stick.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace kits {

class FlightSystem;

class FlightPlayerControl : public eng::Behaviour {
  public:
    eng::Ref<FlightSystem> craft;  // the flight component on this object when empty
    std::string horizontalAxis = "PlaneHorizontal";
    std::string verticalAxis = "PlaneVertical";
    float cruiseSpeed = 20.f;
    float boostSpeed = 0.f;           // above 0 while the boost is held: the wanted speed, at full speed-up
    std::function<bool()> holdSpeed;  // true: leave Speed alone this frame
    // The view's axes that steer too; empty names leave them out.
    std::string steerHorizontalAxis;
    std::string steerVerticalAxis;
    float steerGain = 1.4f;   // stick deflection per unit of the steering axis
    float steerEase = 8.f;    // how fast the steering follows the axes, and goes back to centre (1/s)
    float steerHold = 0.35f;  // seconds the craft keeps cruise speed after the last steering movement

    eng::Vec2 steering() const { return steer_; }  // the stick the steering axes make now

    void Awake() override;
    void Update() override;

  private:
    eng::Vec2 steer_{0.f};
    float sinceSteered_ = 1e9f;
};

}  // namespace kits
