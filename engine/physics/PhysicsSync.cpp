// Before a step the world takes from the Transforms what moved and what code changed; after it, the
// bodies write their poses back.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

using namespace phys;

namespace {

[[gnu::noinline]] bool DescribesTheSame(const Collider& c, const ColliderProxy& p) {
    return c.Describe() == p.desc;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The fields are as the collider was last built from. Every collider is checked before each step,
// so the engine's shapes are compared field by field, bit for bit, rather than through Describe (a
// NaN then reads as kept, and a zero that changes sign costs one rebuild).
inline bool FieldsKept(const Collider& c, const ColliderProxy& p) {
    if (c.isTrigger != p.trigger || !SameBits(c.center, p.center)) return false;
    switch (p.plain) {
        case ColliderProxy::Plain::Box:
            return SameBits(static_cast<const BoxCollider&>(c).size, p.desc.size);
        case ColliderProxy::Plain::Sphere:
            return SameBits(static_cast<const SphereCollider&>(c).radius, p.desc.radius);
        case ColliderProxy::Plain::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            return SameBits(cap.radius, p.desc.radius) && SameBits(cap.height, p.desc.height) &&
                   cap.direction == p.desc.direction;
        }
        case ColliderProxy::Plain::No:
            break;
    }
    return DescribesTheSame(c, p);
}

bool Near(Vec3 a, Vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(kPoseEpsilon)));
}
bool Near(Quat a, Quat b) {
    return std::abs(glm::dot(a, b)) >= 1.f - kPoseEpsilon;
}

}  // namespace

void PhysicsWorld::Impl::SyncCollider(Collider& c) {
    ColliderProxy& p = *c.proxy();
    if (!p.object && !p.solid) return;  // left by its deactivating body; leaves on its own OnDisable
    const Transform& t = c.gameObject()->transform();
    const bool fieldsKept = FieldsKept(c, p);
    // A new parent anywhere up the chain changes the world version too, so the ancestry walk
    // is needed only after a move.
    const uint64_t version = t.worldVersion();
    const uint64_t bodyVersion = p.solid ? p.body->gameObject()->transform().worldVersion() : 0;
    if (fieldsKept && version == p.syncedVersion && bodyVersion == p.syncedBodyVersion) return;
    if (!fieldsKept || AncestryOf(c.gameObject()) != p.ancestry) {
        Detach(c);
        Attach(c);
        return;
    }
    p.syncedVersion = version;
    p.syncedBodyVersion = bodyVersion;
    if (p.solid) {
        if (t.lossyScale() != p.scale) {
            Detach(c);
            Attach(c);
            return;
        }
        if (c.gameObject() == p.body->gameObject()) return;
        Vec3 pos = p.relPos;
        Quat rot = p.relRot;
        UpdateRelative(c);
        if (!Near(pos, p.relPos) || !Near(rot, p.relRot)) {
            if (p.body->proxy()->body->getCollisionShape() == p.shape.get())
                RebuildBody(*p.body);  // no longer centred: back to a compound
            else
                p.body->proxy()->compound->updateChildTransform(p.childIndex, ChildLocal(c), true);
        } else {
            p.relPos = pos;
            p.relRot = rot;
        }
        return;
    }
    Mat4 m = t.localToWorld();
    if (m == p.lastWorld) return;
    if (t.lossyScale() != p.scale) {
        Detach(c);
        Attach(c);
        return;
    }
    p.lastWorld = m;
    const bool wake = !p.trigger && anySleeping;
    if (wake) WakeAround(p.object.get());  // what rested on it where it was
    p.object->setWorldTransform(ColliderPose(c));
    world.updateSingleAabb(p.object.get());
    if (wake) WakeAround(p.object.get());  // what it now meets
}

void PhysicsWorld::Impl::SyncBody(Rigidbody& b, float dt) {
    BodyProxy& bp = *b.proxy();
    int constraints = b.constraints | (b.freezeRotation ? kFreezeRotation : 0);
    if (b.isKinematic != bp.kinematic || constraints != bp.constraints || b.centerOfMass != bp.com) {
        bp.kinematic = b.isKinematic;
        bp.constraints = constraints;
        RebuildBody(b);
    } else if (b.mass != bp.mass) {
        ApplyMass(b);
        bp.body->activate();
    }
    if (b.sleepThreshold != bp.sleepThreshold) ApplySleep(b);
    btRigidBody& rb = *bp.body;
    const Transform& t = b.gameObject()->transform();
    if (bp.kinematic) {
        Vec3 pos = bp.movePos ? bp.moveToPos : t.position();
        Quat rot = bp.moveRot ? bp.moveToRot : t.rotation();
        rb.setWorldTransform(BodyPose(pos, rot, bp.com));
    } else {
        // Code that moved the Transform of a dynamic body teleports it.
        bool moved = !bp.written || t.localPosition() != bp.writtenPos || t.localRotation() != bp.writtenRot;
        if (bp.movePos || bp.moveRot || moved) {
            Vec3 pos = bp.movePos ? bp.moveToPos : t.position();
            Quat rot = bp.moveRot ? bp.moveToRot : t.rotation();
            btTransform pose = BodyPose(pos, rot, bp.com);
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            bp.movePos = bp.moveRot = false;
            rb.activate();
        }
        Vec3 gravity = b.useGravity ? Physics::gravity : Vec3(0.f);
        if (gravity != bp.gravity) {
            bp.gravity = gravity;
            rb.setGravity(ToBt(gravity));
            rb.activate();
        }
        if (dt > 0.f && rb.isActive()) {
            if (b.drag > 0.f) rb.setLinearVelocity(rb.getLinearVelocity() * (1.f / (1.f + b.drag * dt)));
            if (b.angularDrag > 0.f)
                rb.setAngularVelocity(rb.getAngularVelocity() * (1.f / (1.f + b.angularDrag * dt)));
        }
    }
}

// A queued collider is synced whatever it finds; reading its pose also re-arms its listener.
void PhysicsWorld::Impl::SyncQueued(Collider& c) {
    Unqueue(*c.proxy());
    (void)c.gameObject()->transform().worldVersion();
    SyncCollider(c);
}

void PhysicsWorld::Impl::SyncAll(float dt) {
    // Bodies fall asleep only inside a step: when none sleeps now, a moving static collider
    // has nobody to wake (the city's traffic moves dozens every step).
    anySleeping = std::any_of(bodies.begin(), bodies.end(), [](Rigidbody* b) {
        const BodyProxy& bp = *b->proxy();
        return bp.inWorld && bp.body->getActivationState() == ISLAND_SLEEPING;
    });
    // Fields may be changed at any time and tell nobody: they are compared for every collider.
    // Poses only for those whose Transform moved.
    for (Collider* c : colliders)
        if (!c->proxy()->queued && !FieldsKept(*c, *c->proxy())) Queue(*c);
    // In the order of the world's list, as a walk over every collider would sync them: the
    // order of re-entries decides the order of pairs and so of callbacks.
    for (size_t w = 0; w < queuedBits.size(); ++w)
        for (uint64_t bits = queuedBits[w]; bits; bits &= bits - 1)
            SyncQueued(*colliders[w * 64 + static_cast<size_t>(std::countr_zero(bits))]);
    for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i], dt);
}

void PhysicsWorld::Impl::WriteBack() {
    for (Rigidbody* b : bodies) {
        BodyProxy& bp = *b->proxy();
        // Asleep through the whole step: the pose has not changed.
        if (bp.written && bp.sleptBeforeStep && bp.body->getActivationState() == ISLAND_SLEEPING) continue;
        Transform& t = b->gameObject()->transform();
        if (!bp.kinematic) {
            const btTransform& pose = bp.body->getWorldTransform();
            Quat rot = FromBt(pose.getRotation());
            t.SetPosition(FromBt(pose.getOrigin()) - rot * bp.com);
            t.SetRotation(rot);
        } else {
            if (bp.movePos) t.SetPosition(bp.moveToPos);
            if (bp.moveRot) t.SetRotation(bp.moveToRot);
            bp.movePos = bp.moveRot = false;
        }
        bp.written = true;
        bp.writtenPos = t.localPosition();
        bp.writtenRot = t.localRotation();
    }
    // Triggers riding on a body follow it now, so that casts until the next step see them there.
    for (Rigidbody* b : bodies)
        for (Collider* c : b->proxy()->triggers)
            if (c->proxy()->queued) SyncQueued(*c);
}

}  // namespace eng
