/*
 * Passes the joystick axes and the wanted speed to the FlightSystem each frame, where they stay
 * until the next one.
 */
#include "kits/flight/FlightPlayerControl.h"

#include "engine/input/Input.h"
#include "kits/flight/FlightSystem.h"

namespace kits {

void FlightPlayerControl::Awake() {
    if (!craft) craft = GetComponent<FlightSystem>();
}

void FlightPlayerControl::Update() {
    FlightSystem* f = craft.get();
    if (!f) return;
    float h = eng::Input::GetAxis(horizontalAxis);
    float v = eng::Input::GetAxis(verticalAxis);
    // Positive y means nose up to the craft, so a positive vertical axis dips the nose.
    f->AxisControl({h, -v});
    f->TurnControl(h);
    const bool boosting = boostSpeed > 0.f;
    f->SpeedUp(boosting ? 1.f : v);
    bool held = holdSpeed && holdSpeed();
    if (!held) f->Speed = boosting ? boostSpeed : v != 0.f ? cruiseSpeed : 0.f;
}

}  // namespace kits
