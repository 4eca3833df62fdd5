// The on-screen joystick kit: a UI component on a joystick image that turns a finger's drag into
// two named input axes. As a stick the value is the offset from where the finger went down, over
// the stick's radius (clamped to the unit circle); as a pad it is the finger's movement since the
// last frame, scaled, so a held but still finger reads 0. Lifting the finger (or OnPointerUp called
// by code, or the object being deactivated) puts both axes back to 0.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandler.h"

namespace kits {

class TouchJoystick : public eng::Behaviour, public eng::PointerHandler {
  public:
    enum class Mode { Stick, Pad };

    Mode mode = Mode::Stick;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 0.f;      // stick: canvas pixels of full deflection; 0 = half the smaller side
    float deadZone = 0.08f;  // stick: values nearer the centre read 0
    float padScale = 0.02f;  // pad: axis units per canvas pixel moved in one frame
    bool invertVertical = false;
    // Moved with the finger, within the radius (the knob image); may be empty.
    eng::Ref<eng::GameObject> handle;

    bool held() const { return pointerId_ >= 0; }
    eng::Vec2 value() const { return value_; }

    void OnPointerDown(const eng::PointerEvent& e) override;
    void OnDrag(const eng::PointerEvent& e) override;
    void OnPointerUp(const eng::PointerEvent& e) override;
    // Lets go as a lifted finger would.
    void Release();

    void OnDisable() override;
    void Update() override;

  private:
    void Write(eng::Vec2 v);
    int pointerId_ = -1;
    eng::Vec2 origin_{0.f};
    eng::Vec2 padMoved_{0.f};
    eng::Vec2 value_{0.f};
    int padFrame_ = -1;  // the frame of the last pad movement
};

}  // namespace kits
