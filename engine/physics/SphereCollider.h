// A sphere collider; a non-uniform scale uses its largest axis, as the shape stays a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    ShapeDesc Describe() const override {
        ShapeDesc d;
        d.kind = ShapeDesc::Kind::Sphere;
        d.radius = radius;
        return d;
    }
};

}  // namespace eng
