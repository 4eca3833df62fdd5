// A box collider of `size` (before the object's scale), centred on `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    Vec3 size{1.f};

    ShapeDesc Describe() const override {
        ShapeDesc d;
        d.kind = ShapeDesc::Kind::Box;
        d.size = size;
        return d;
    }
};

}  // namespace eng
