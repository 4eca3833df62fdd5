// The base of drawable UI elements (Image, Text): a colour and whether presses land on it.
// Presses land on the topmost raycast-target graphic and go to the nearest handler (button,
// slider, pointer handler) on it or its ancestors; a graphic with no handler above blocks them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

class Graphic : public Behaviour {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
};

}  // namespace eng
