// The flight kit's player control: every frame while active it flies its craft from two joystick
// axes (by default "PlaneHorizontal" and "PlaneVertical"): axis control with the horizontal value and
// the negated vertical value, turn control with the horizontal value, speed-up with the vertical value.
// The wanted speed is `boostSpeed` while a boost is held, else `cruiseSpeed` while the vertical axis
// is off centre and 0 when it is centred; `holdSpeed` says a zone of the game has taken it over.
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

    void Awake() override;
    void Update() override;
};

}  // namespace kits
