// The one owner of the Bullet world: colliders and bodies register with it while they are enabled,
// and the frame loop runs its Step once per fixed step. Contacts are gathered during the step and
// the trigger and collision callbacks are delivered after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class btDiscreteDynamicsWorld;

namespace eng {

class Collider;
class Rigidbody;

class PhysicsWorld {
  public:
    // Created on first use; installs the engine's physics step and scene-unload hooks.
    static PhysicsWorld& Instance();

    // One fixed step: sync from the Transforms, simulate, write back, deliver the callbacks.
    void Step(float dt);
    void SyncTransforms();

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    // Leaves the world without callbacks (a component freed without OnDisable, at process exit).
    void Forget(Collider& c);
    void Forget(Rigidbody& b);
    // The layer matrix changed (Physics::IgnoreLayerCollision): pairs are looked at again.
    void RefreshPairs();

    // What is in the world (tests, diagnostics).
    size_t colliderCount() const;
    size_t bodyCount() const;
    size_t triggerPairCount() const;
    size_t contactPairCount() const;
    bool stepping() const;
    // Bullet's own work inside the steps so far (the benchmarks' share of a frame): wall seconds
    // spent in its step, and how many steps.
    double bulletSeconds() const;
    uint64_t bulletSteps() const;
    // The registered bodies, in the world's order.
    const std::vector<Rigidbody*>& bodies() const;

    // The Bullet world itself: the engine's own queries (overlaps, contact probes) and the
    // benchmarks' bare step use it; game code goes through Physics and the components.
    btDiscreteDynamicsWorld* bulletWorld();

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  private:
    PhysicsWorld();
    ~PhysicsWorld();
    struct Impl;
    Impl* impl_;
    friend struct PhysicsWorldAccess;
};

}  // namespace eng
