/*
 * Forwards velocity, force, sleep and pose calls to the Bullet body held in the component's proxy.
 * Enabling and disabling hand the component to the PhysicsWorld and take it back. While there is
 * no live body, the velocity setters store their values in pending fields that the getters read
 * back, pose queries use the Transform, and forces are dropped. Pose targets are left in the proxy
 * as flags and values rather than applied to the body here.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// Null both when the proxy is unregistered and when it is registered but holds no body yet, so
// callers need one test for either case.
btRigidBody* Live(const BodyProxy& p) {
    return p.registered ? p.body.get() : nullptr;
}
}  // namespace

Rigidbody::Rigidbody() : proxy_(std::make_unique<BodyProxy>()) {}

// The copy gets its own proxy, so two components never share a Bullet body. The pending velocities
// are not copied and start at zero.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      freezeRotation(o.freezeRotation),
      constraints(o.constraints),
      centerOfMass(o.centerOfMass),
      sleepThreshold(o.sleepThreshold),
      proxy_(std::make_unique<BodyProxy>()) {}

Rigidbody::~Rigidbody() {
    // The proxy dies with this object, so the world has to let go of it first.
    if (proxy_->registered) PhysicsWorld::Instance().Forget(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

btRigidBody* Rigidbody::bulletBody() const {
    return Live(*proxy_);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* rb = Live(*proxy_)) return FromBt(rb->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (btRigidBody* rb = Live(*proxy_)) {
        rb->setLinearVelocity(ToBt(v));
        // Bullet does not integrate a sleeping body, so without this the new velocity would have
        // no effect.
        rb->activate();
    } else {
        pendingVelocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = Live(*proxy_)) return FromBt(rb->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (btRigidBody* rb = Live(*proxy_)) {
        rb->setAngularVelocity(ToBt(w));
        rb->activate();
    } else {
        pendingAngularVelocity_ = w;
    }
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = Live(*proxy_);
    return rb && !proxy_->kinematic && rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = Live(*proxy_)) rb->activate();
}

void Rigidbody::Sleep() {
    btRigidBody* rb = Live(*proxy_);
    // Bullet ignores a plain state change on a DISABLE_DEACTIVATION body. Leaving early keeps such
    // a body from losing its velocity while staying awake.
    if (!rb || proxy_->kinematic || rb->getActivationState() == DISABLE_DEACTIVATION) return;
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

Vec3 Rigidbody::position() const {
    // Bullet's origin is the centre of mass, so the rotated offset is taken off. With no rotation,
    // origin (0, 5, 0) and com (0, 1, 0) give (0, 4, 0).
    if (btRigidBody* rb = Live(*proxy_))
        return FromBt(rb->getWorldTransform().getOrigin()) - rotation() * proxy_->com;
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (btRigidBody* rb = Live(*proxy_)) return FromBt(rb->getWorldTransform().getRotation());
    return transform().rotation();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* rb = Live(*proxy_)) return FromBt(rb->getWorldTransform().getOrigin());
    return transform().position() + transform().rotation() * centerOfMass;
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    // Bullet expects an offset from the centre of mass in world axes, despite the call's name.
    // Spin (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0) to the linear velocity.
    if (btRigidBody* rb = Live(*proxy_))
        return FromBt(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getWorldTransform().getOrigin()));
    return pendingVelocity_;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* rb = Live(*proxy_);
    if (!rb || proxy_->kinematic) return;
    rb->activate();
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass, which Bullet cancels when
            // integrating: mass 2 and acceleration 3 apply a force of 6.
            rb->applyCentralForce(f / rb->getInvMass());
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the linear factor that Bullet applies to forces and
            // impulses, so it is multiplied in here to keep frozen axes still.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* rb = Live(*proxy_);
    if (!rb || proxy_->kinematic) return;
    rb->activate();
    btVector3 f = ToBt(force);
    btVector3 rel = ToBt(worldPoint) - rb->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            rb->applyForce(f / rb->getInvMass(), rel);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // The mass cancels for the linear part only; the spin gained still depends on the
            // body's inertia.
            rb->applyImpulse(f / rb->getInvMass(), rel);
            break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* rb = Live(*proxy_);
    if (!rb || proxy_->kinematic) return;
    rb->activate();
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia gives the world-space inertia tensor, which turns an
            // angular acceleration into the torque that produces it.
            rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::MovePosition(Vec3 p) {
    // Tests registration rather than a live body, so a move requested before the body exists is
    // still kept. A later call overwrites an unconsumed target.
    if (!proxy_->registered) {
        transform().SetPosition(p);
        return;
    }
    proxy_->movePos = true;
    proxy_->moveToPos = p;
}

void Rigidbody::MoveRotation(Quat r) {
    if (!proxy_->registered) {
        transform().SetRotation(r);
        return;
    }
    proxy_->moveRot = true;
    proxy_->moveToRot = glm::normalize(r);
}

}  // namespace eng
