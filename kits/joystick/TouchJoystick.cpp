#include "kits/joystick/TouchJoystick.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace kits {

void TouchJoystick::OnPointerDown(const eng::PointerEvent& e) {
    if (held()) return;  // a second finger on the same stick is ignored
    pointerId_ = e.pointerId;
    origin_ = e.position;
    padMoved_ = eng::Vec2(0.f);
    if (mode == Mode::Stick) Write(eng::Vec2(0.f));
}

void TouchJoystick::OnDrag(const eng::PointerEvent& e) {
    if (e.pointerId != pointerId_) return;
    if (mode == Mode::Pad) {
        // Several moves can arrive in one frame: the frame's value is their sum.
        if (padFrame_ != eng::Time::frameCount()) padMoved_ = eng::Vec2(0.f);
        padFrame_ = eng::Time::frameCount();
        padMoved_ += e.delta;
        eng::Vec2 v = padMoved_ * padScale;
        Write(glm::clamp(v, eng::Vec2(-1.f), eng::Vec2(1.f)));
        return;
    }
    float r = radius > 0.f ? radius : std::min(e.rect.width, e.rect.height) * 0.5f;
    if (r <= 0.f) return;
    eng::Vec2 off = (e.position - origin_) / r;
    float len = glm::length(off);
    if (len > 1.f) off /= len;
    if (len < deadZone) off = eng::Vec2(0.f);
    Write(off);
    if (eng::GameObject* knob = handle.get())
        if (auto* rt = knob->GetComponent<eng::RectTransform>()) rt->anchoredPosition = off * r;
}

void TouchJoystick::OnPointerUp(const eng::PointerEvent& e) {
    if (e.pointerId == pointerId_) Release();
}

void TouchJoystick::Release() {
    // Only a stick that was steering writes: the keyboard may feed the same axes.
    bool steering = held() || value_ != eng::Vec2(0.f);
    pointerId_ = -1;
    padMoved_ = eng::Vec2(0.f);
    if (steering) Write(eng::Vec2(0.f));
    if (eng::GameObject* knob = handle.get())
        if (auto* rt = knob->GetComponent<eng::RectTransform>()) rt->anchoredPosition = eng::Vec2(0.f);
}

void TouchJoystick::OnDisable() {
    // A stick hidden under a finger would otherwise keep steering.
    Release();
}

void TouchJoystick::Update() {
    // A pad reads movement: a frame without any means a still finger.
    if (mode == Mode::Pad && held() && padFrame_ != eng::Time::frameCount() && value_ != eng::Vec2(0.f))
        Write(eng::Vec2(0.f));
}

void TouchJoystick::Write(eng::Vec2 v) {
    value_ = v;
    eng::Input::SetAxis(horizontalAxis, v.x);
    eng::Input::SetAxis(verticalAxis, invertVertical ? -v.y : v.y);
}

}  // namespace kits
