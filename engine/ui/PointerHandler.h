// The interface a UI component implements to receive presses from the pointer dispatch of UiSystem
// (buttons, sliders, the touch joystick). The component that receives a pointer's down keeps that
// pointer until it is lifted: drags and the up go to it even when the pointer leaves it.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace eng {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.f};   // canvas pixels of the handler's canvas, y up
    Vec2 delta{0.f};      // since the previous event of this pointer
    Rect rect;            // the handler's rectangle, canvas pixels
    bool inside = false;  // the pointer is over the handler (for the up: a click)
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
};

}  // namespace eng
