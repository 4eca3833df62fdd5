// Keeps pushing a body along this object's forward axis (drifting props, a floating wreck).
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Rigidbody;
}

class RandomForceScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Rigidbody> rb;

    static constexpr float kForce = 100.f;

    void Update() override;
};
