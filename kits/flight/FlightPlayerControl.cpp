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
    f->AxisControl({h, -v});
    f->TurnControl(h);
    f->SpeedUp(v);
    bool held = holdSpeed && holdSpeed();
    if (!held) f->Speed = v != 0.f ? cruiseSpeed : 0.f;
}

}  // namespace kits
