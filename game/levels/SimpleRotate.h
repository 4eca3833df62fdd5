// Turns its object about its own up axis at a steady rate (signs, fans, pick-up markers).
#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"

class SimpleRotate : public eng::Behaviour {
  public:
    int32_t speed = 50;  // degrees a second

    void Update() override;
};
