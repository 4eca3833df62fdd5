// A UI label: one string drawn in the game's font inside the element's rectangle.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.f); }

    std::string text;
    int fontSize = 14;  // canvas pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
};

}  // namespace eng
