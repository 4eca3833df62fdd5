// Bullet-side state of colliders and bodies, shared by the physics sources only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

// The user pointer of every Bullet collision object: what it stands for in the scene.
struct ProxyOwner {
    enum class Kind { Static, Trigger, Body };
    Kind kind = Kind::Static;
    Collider* collider = nullptr;  // Static and Trigger objects
    Rigidbody* body = nullptr;     // Body objects; for a trigger, the body it is part of
};

struct ColliderProxy {
    bool registered = false;
    Rigidbody* body = nullptr;  // attached body
    bool solid = false;         // a child shape of the body's compound
    int childIndex = -1;
    // The object of the body the collider was last part of: exits caused by a deactivation still reach
    // it after the body has let go of its colliders.
    Ref<GameObject> bodyObject;
    size_t index = 0;  // in the world's list
    uintptr_t ancestry = 0;

    std::unique_ptr<btCollisionShape> shape;
    ShapeDesc desc;
    Vec3 scale{1.f};
    Vec3 center{0.f};
    bool trigger = false;

    // Static and trigger colliders own a collision object placed from their Transform.
    std::unique_ptr<btCollisionObject> object;
    ProxyOwner owner;
    Mat4 lastWorld{0.f};
    // The world versions of the collider's and its body's Transforms at the last sync (0: none
    // yet): while both hold and the fields are unchanged there is nothing to push to Bullet.
    uint64_t syncedVersion = 0;
    uint64_t syncedBodyVersion = 0;

    // Told when the collider's Transform, or one above it, changes: it then waits in the world's list
    // of colliders to look at before the next step (`queued`). Only the fields of the others are
    // checked.
    struct Moved : PoseListener {
        Collider* collider = nullptr;
        void PoseChanged() override;
    } moved;
    bool queued = false;
    // One of the engine's own shapes, whose fields are compared without building a ShapeDesc.
    enum class Plain : uint8_t { No, Box, Sphere, Capsule };
    Plain plain = Plain::No;

    // Solid parts of a body: pose relative to the body's object.
    Vec3 relPos{0.f};
    Quat relRot{1.f, 0.f, 0.f, 0.f};
};

struct BodyProxy {
    bool registered = false;
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ProxyOwner owner;
    std::vector<Collider*> solids;    // child i of the compound
    std::vector<Collider*> triggers;  // own collision objects

    // The settings the Bullet body was built with.
    float mass = 1.f;
    bool kinematic = false;
    int constraints = 0;
    Vec3 com{0.f};
    bool inWorld = false;

    // The local pose written to the Transform after the last step: anything else was moved by code.
    bool written = false;
    Vec3 writtenPos{0.f};
    Quat writtenRot{1.f, 0.f, 0.f, 0.f};

    bool movePos = false, moveRot = false;
    Vec3 moveToPos{0.f};
    Quat moveToRot{1.f, 0.f, 0.f, 0.f};

    Vec3 preStepVelocity{0.f};
    float sleepThreshold = -1.f;  // as last applied
    Vec3 gravity{0.f};            // as last applied
    bool sleptBeforeStep = false;
};

inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace eng
