// A body moved by the physics world. Colliders on its object and on the children below it (down to
// the next Rigidbody) form its shape. A dynamic body writes its pose to the Transform after each
// step, and a Transform moved by code teleports it; a kinematic body follows its Transform (or
// MovePosition) and pushes dynamic bodies without being pushed. The fields take effect at the next step.
// A dynamic body that has stayed slower than its sleep threshold for 2 s sleeps: it costs nothing
// until something touches it, pushes it (forces, velocities, MovePosition), teleports it or changes
// its fields, or the ground under it goes.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"

class btRigidBody;

namespace eng {

struct BodyProxy;

enum class ForceMode {
    Force,           // mass * distance / time^2, over the step
    Acceleration,    // distance / time^2, over the step, ignoring mass
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, ignoring mass
};

// Bit flags, combinable.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Behaviour {
  public:
    float mass = 1.f;
    float drag = 0.f;           // linear: velocity scaled by 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;  // same as kFreezeRotation in `constraints`
    int constraints = kFreezeNone;
    Vec3 centerOfMass{0.f};       // in the object's local space
    float sleepThreshold = 0.1f;  // m/s, and rad/s of turning; 0 keeps the body awake

    Rigidbody();
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vec3 w);
    // The body's pose as the world has it (the object's, until the first step).
    Vec3 position() const;
    Quat rotation() const;
    // The velocity of a world point moving with the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;
    Vec3 worldCenterOfMass() const;

    // No effect on a kinematic body or one that is not in the world.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    // Moves the body to this pose at the next step; the Transform follows after it.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    bool IsSleeping() const;
    void WakeUp();
    // Puts a dynamic body to sleep now; it wakes as it would from its own sleep.
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

    // Engine-internal.
    BodyProxy* proxy() const { return proxy_.get(); }
    // For kits that drive Bullet directly (a raycast vehicle); nullptr when not in the world.
    btRigidBody* bulletBody() const;

  private:
    friend class PhysicsWorld;
    std::unique_ptr<BodyProxy> proxy_;
    Vec3 pendingVelocity_{0.f};
    Vec3 pendingAngularVelocity_{0.f};
};

}  // namespace eng
