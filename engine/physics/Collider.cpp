/*
 * Ties a collider's lifetime to the physics world and answers geometric questions about its shape.
 * Enabling adds it to PhysicsWorld and disabling removes it. The world fills the proxy with the
 * Bullet shape, description and scale; the queries combine these with the Transform's current
 * pose, so a move shows at once but a changed size or scale only after a sync.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
uint32_t gNextColliderId = 1;
}

bool Bounds::Contains(Vec3 p) const {
    return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
}

bool Bounds::Intersects(const Bounds& o) const {
    return glm::all(glm::lessThanEqual(glm::abs(o.center - center), extents + o.extents));
}

Collider::Collider() : proxy_(std::make_unique<ColliderProxy>()), physicsId_(gNextColliderId++) {}

// The copy gets an empty proxy and its own id, so it starts outside the world even when the source
// is registered.
Collider::Collider(const Collider& o)
    : Behaviour(o),
      isTrigger(o.isTrigger),
      center(o.center),
      proxy_(std::make_unique<ColliderProxy>()),
      physicsId_(gNextColliderId++) {}

Collider::~Collider() {
    // Forget delivers no exit callbacks. The derived part is already destroyed here, so this path
    // must not call Describe().
    if (proxy_->registered) PhysicsWorld::Instance().Forget(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}
void Collider::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return proxy_->registered ? proxy_->body : nullptr;
}

namespace {
// The shape's pose in the world, from the Transform (what the world will use at its next sync).
btTransform ShapePose(const Collider& c) {
    const Transform& t = c.gameObject()->transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
}
}  // namespace

Bounds Collider::bounds() const {
    if (!proxy_->registered || !proxy_->shape || !gameObject())
        return {gameObject() ? transform().position() : Vec3(0.f), Vec3(0.f)};
    btVector3 lo, hi;
    proxy_->shape->getAabb(ShapePose(*this), lo, hi);
    Vec3 a = FromBt(lo), b = FromBt(hi);
    // Corners (1,0,0) and (3,2,2) give centre (2,1,1) and extents (1,1,1).
    return {(a + b) * 0.5f, (b - a) * 0.5f};
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    const ColliderProxy& p = *proxy_;
    if (!p.registered || !p.shape || !gameObject()) return point;
    const Transform& t = transform();
    Quat rot = t.rotation();
    Vec3 origin = t.TransformPoint(center);
    // Only position and rotation are undone; scale stays in the sizes below, so distances remain
    // world lengths.
    Vec3 local = glm::inverse(rot) * (point - origin);
    Vec3 s = glm::abs(p.scale);
    Vec3 nearest = local;
    switch (p.desc.kind) {
        case ShapeDesc::Kind::Box: {
            Vec3 he = glm::abs(p.desc.size) * 0.5f * s;
            nearest = glm::clamp(local, -he, he);
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            float r = std::abs(p.desc.radius) * std::max({s.x, s.y, s.z});
            float d = glm::length(local);
            // Testing d > r also keeps a point at the centre from dividing by zero.
            if (d > r) nearest = local * (r / d);
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            auto* cap = static_cast<const btCapsuleShape*>(p.shape.get());
            int axis = cap->getUpAxis();
            float r = cap->getRadius();
            float half = cap->getHalfHeight();
            Vec3 onAxis(0.f);
            // Half excludes the round caps: radius 0.5 and height 2 give 0.5, so local y 3 clamps
            // to 0.5 and ends at 1.
            onAxis[axis] = std::clamp(local[axis], -half, half);
            Vec3 off = local - onAxis;
            float d = glm::length(off);
            nearest = d > r ? onAxis + off * (r / d) : local;
            break;
        }
    }
    return origin + rot * nearest;
}

}  // namespace eng
