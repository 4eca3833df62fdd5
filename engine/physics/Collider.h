// Base of the collision shapes. A collider on an object under a Rigidbody is part of that body;
// otherwise it is static and follows its Transform. Trigger colliders report overlaps instead of
// pushing. The fields may be changed at any time; the world picks them up before its next step.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"

namespace eng {

class Rigidbody;
struct ColliderProxy;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};  // half the size

    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(Vec3 p) const;
    bool Intersects(const Bounds& o) const;
};

// What a collider asks the world to build, in the collider's local space before scaling.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 size{1.f};       // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule, end to end
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Behaviour {
  public:
    bool isTrigger = false;
    Vec3 center{0.f};  // offset of the shape in the object's local space

    Collider();
    Collider(const Collider& o);
    ~Collider() override;

    // The body this collider is part of, or nullptr for a static collider (or one not in the world).
    Rigidbody* attachedRigidbody() const;
    // The world box around the shape; a collider that is not in the world reports a zero box at its
    // object's position.
    Bounds bounds() const;
    // The point of the collider nearest to `point` (the point itself when inside), by the shape.
    Vec3 ClosestPoint(Vec3 point) const;

    virtual ShapeDesc Describe() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Engine-internal.
    ColliderProxy* proxy() const { return proxy_.get(); }
    uint32_t physicsId() const { return physicsId_; }

  private:
    std::unique_ptr<ColliderProxy> proxy_;
    uint32_t physicsId_;
};

}  // namespace eng
