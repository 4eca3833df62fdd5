#include "kits/flight/FlightPlayerControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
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
    // The view's axes: a moving mouse turns the craft as it would turn the view, up climbs. They
    // come in smoothed, a frame without movement being no reason to let go.
    const float dt = eng::Time::deltaTime();
    eng::Vec2 look{steerHorizontalAxis.empty() ? 0.f : eng::Input::GetAxis(steerHorizontalAxis),
                   steerVerticalAxis.empty() ? 0.f : eng::Input::GetAxis(steerVerticalAxis)};
    const eng::Vec2 wanted = glm::clamp(look * steerGain, eng::Vec2(-1.f), eng::Vec2(1.f));
    steer_ += (wanted - steer_) * (dt > 0.f ? 1.f - std::exp(-steerEase * dt) : 1.f);
    if (glm::length(steer_) < 0.01f) steer_ = eng::Vec2(0.f);
    sinceSteered_ = look != eng::Vec2(0.f) ? 0.f : sinceSteered_ + dt;
    const float turn = std::clamp(h + steer_.x, -1.f, 1.f);
    const float pitchUp = std::clamp(-v + steer_.y, -1.f, 1.f);
    f->AxisControl({turn, pitchUp});
    f->TurnControl(turn);
    const bool boosting = boostSpeed > 0.f;
    const bool steering = sinceSteered_ <= steerHold;
    f->SpeedUp(boosting ? 1.f : v);
    bool held = holdSpeed && holdSpeed();
    if (!held) f->Speed = boosting ? boostSpeed : (v != 0.f || steering) ? cruiseSpeed : 0.f;
}

}  // namespace kits
