// The fixed step and the world's public face. The step syncs what moved into Bullet, lets Bullet
// simulate, writes the bodies back, gathers what touches and only then delivers the callbacks.
#include "engine/physics/PhysicsWorld.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

void PhysicsWorld::Impl::Step(float dt) {
    if (stepping) return;
    stepping = true;
    SyncAll(dt);
    NoteBodiesBeforeStep();
    const auto bulletStart = std::chrono::steady_clock::now();
    world.stepSimulation(dt, 0);
    bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - bulletStart).count();
    ++bulletSteps;
    WriteBack();
    StepEvents events = AdoptTouching(GatherTouching());
    stepping = false;
    DeliverEvents(events);
}

// What the callbacks and the write-back compare with: each body's velocity and sleep before Bullet.
void PhysicsWorld::Impl::NoteBodiesBeforeStep() {
    for (Rigidbody* b : bodies) {
        BodyProxy& bp = *b->proxy();
        bp.preStepVelocity = FromBt(bp.body->getLinearVelocity());
        bp.sleptBeforeStep = bp.body->getActivationState() == ISLAND_SLEEPING;
    }
}

// ---------------------------------------------------------------- PhysicsWorld

struct PhysicsWorldAccess {
    static void Queue(Collider& c) {
        if (PhysicsWorld::Impl* world = PhysicsWorld::Impl::current) world->Queue(c);
    }
};

void ColliderProxy::Moved::PoseChanged() {
    PhysicsWorldAccess::Queue(*collider);
}

PhysicsWorld::PhysicsWorld() : impl_(new Impl) {}
PhysicsWorld::~PhysicsWorld() {
    delete impl_;
}

PhysicsWorld& PhysicsWorld::Instance() {
    // Never freed: components destroyed during process exit still unregister from it.
    static PhysicsWorld* world = new PhysicsWorld;
    static bool unloadHooked = false;
    if (!Engine::physicsStep) Engine::physicsStep = [](float dt) { PhysicsWorld::Instance().Step(dt); };
    if (!unloadHooked) {
        unloadHooked = true;
        Engine::sceneUnloadHook = [prev = std::move(Engine::sceneUnloadHook)] {
            if (prev) prev();
            PhysicsWorld::Instance().impl_->OnSceneUnloaded();
        };
    }
    return *world;
}

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}
void PhysicsWorld::SyncTransforms() {
    impl_->SyncAll(0.f);
    impl_->world.updateAabbs();
}
void PhysicsWorld::Add(Collider& c) {
    impl_->AddCollider(c);
}
void PhysicsWorld::Remove(Collider& c) {
    impl_->RemoveCollider(c, false);
}
void PhysicsWorld::Forget(Collider& c) {
    impl_->RemoveCollider(c, true);
}
void PhysicsWorld::Add(Rigidbody& b) {
    impl_->AddBody(b);
}
void PhysicsWorld::Remove(Rigidbody& b) {
    impl_->RemoveBody(b, false);
}
void PhysicsWorld::RefreshPairs() {
    impl_->RefreshPairs();
}
void PhysicsWorld::Forget(Rigidbody& b) {
    impl_->RemoveBody(b, true);
}
size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsWorld::triggerPairCount() const {
    return impl_->triggerPairs.size();
}
size_t PhysicsWorld::contactPairCount() const {
    return impl_->contactPairs.size();
}
double PhysicsWorld::bulletSeconds() const {
    return impl_->bulletSeconds;
}
uint64_t PhysicsWorld::bulletSteps() const {
    return impl_->bulletSteps;
}
const std::vector<Rigidbody*>& PhysicsWorld::bodies() const {
    return impl_->bodies;
}
bool PhysicsWorld::stepping() const {
    return impl_->stepping;
}
btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() {
    return &impl_->world;
}

}  // namespace eng
