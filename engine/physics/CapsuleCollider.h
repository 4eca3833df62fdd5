// A capsule collider: `height` is end to end (a height below twice the radius gives a sphere);
// `direction` is the local axis it lies along (0 x, 1 y, 2 z).
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    ShapeDesc Describe() const override {
        ShapeDesc d;
        d.kind = ShapeDesc::Kind::Capsule;
        d.radius = radius;
        d.height = height;
        d.direction = direction;
        return d;
    }
};

}  // namespace eng
