// The inside of PhysicsWorld, shared by its sources: PhysicsWorld.cpp (the step and the public
// face), PhysicsSetup.cpp (the Bullet world, membership and bodies), PhysicsSync.cpp (Transforms to
// Bullet and back), PhysicsContacts.cpp (trigger and contact pairs, the callbacks) and
// PhysicsCasts.cpp (scene queries and the layer matrix).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace phys {

// A new trigger pair needs real overlap; a new contact pair may be this close (the solver stops
// bodies at the surface, not inside it). Both then last while Bullet keeps any point for the pair.
inline constexpr float kTouchDistance = 0.01f;
inline constexpr float kMinExtent = 1e-3f;
inline constexpr float kMaxRayLength = 1e5f;
inline constexpr float kPoseEpsilon = 1e-5f;

inline uint32_t gLayerMatrix[LayerMask::kLayerCount];
inline bool gLayerMatrixReady = false;

inline uint32_t* LayerMatrix() {
    if (!gLayerMatrixReady) {
        std::fill(std::begin(gLayerMatrix), std::end(gLayerMatrix), ~0u);
        gLayerMatrixReady = true;
    }
    return gLayerMatrix;
}

inline uint32_t LayerBit(const Collider& c) {
    return 1u << (static_cast<unsigned>(c.gameObject()->layer) & 31u);
}

inline bool LayerBitsCollide(uint32_t a, uint32_t b) {
    const uint32_t* m = LayerMatrix();
    for (; a; a &= a - 1)
        if (m[std::countr_zero(a)] & b) return true;
    return false;
}

inline ProxyOwner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<ProxyOwner*>(o->getUserPointer()) : nullptr;
}
inline ProxyOwner* OwnerOf(const btBroadphaseProxy* p) {
    return p ? OwnerOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// The collider behind a hit or contact: a body's compound reports the child index.
inline Collider* Resolve(const ProxyOwner* o, int childIndex) {
    if (!o) return nullptr;
    if (o->kind != ProxyOwner::Kind::Body) return o->collider;
    const auto& solids = o->body->proxy()->solids;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size())
        return solids[static_cast<size_t>(childIndex)];
    return solids.empty() ? nullptr : solids.front();
}

inline uint32_t OwnerLayers(const ProxyOwner& o) {
    if (o.kind != ProxyOwner::Kind::Body) return LayerBit(*o.collider);
    uint32_t bits = 0;
    for (Collider* c : o.body->proxy()->solids) bits |= LayerBit(*c);
    return bits;
}

inline bool IsDynamic(const ProxyOwner& o) {
    return o.kind == ProxyOwner::Kind::Body && !o.body->proxy()->kinematic;
}

// Pairs that can never interact are kept out of the pair cache: two colliders without a body, two
// parts of the same body, two solids neither of which is a dynamic body (a traffic car on the road),
// and two whose layers ignore each other (see PhysicsWorld::RefreshPairs). A body re-enters the
// world when it turns kinematic or dynamic, and a collider when it turns trigger, and their pairs
// are then looked at again. What changes without that (an object's layer) is checked in the near
// callback each step instead; such an object is paired anew when it next moves out of its box in
// the broadphase or re-enters the world.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        ProxyOwner* a = OwnerOf(p0);
        ProxyOwner* b = OwnerOf(p1);
        if (!a || !b) return true;
        if (a->body == b->body) return false;
        if (a->kind != ProxyOwner::Kind::Trigger && b->kind != ProxyOwner::Kind::Trigger && !IsDynamic(*a) &&
            !IsDynamic(*b))
            return false;
        return LayerBitsCollide(OwnerLayers(*a), OwnerLayers(*b));
    }
};

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1);
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, Vec3 scale);

inline btTransform MakeTransform(Vec3 p, Quat r) {
    return btTransform(ToBt(glm::normalize(r)), ToBt(p));
}

// Where a static or trigger collider's shape sits: its object's pose with the centre offset.
btTransform ColliderPose(const Collider& c);
// Changes whenever the object is moved under another parent, anywhere up the chain: then the
// collider may belong to another body.
uintptr_t AncestryOf(const GameObject* o);

// Which of the engine's own shapes the collider is, if it is one of them exactly.
ColliderProxy::Plain PlainShapeOf(const Collider& c);

struct TriggerPair {
    Collider* a;  // the trigger side when only one is a trigger
    Collider* b;
    uint64_t key;
    bool announcedA = false;  // each side has had its enter: only those sides get the exit
    bool announcedB = false;
};

inline uint64_t PairKey(const Collider* a, const Collider* b) {
    uint64_t x = a->physicsId(), y = b->physicsId();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

enum class TriggerKind { Enter, Stay, Exit };

inline GameObject* BodyObjectOf(const Collider& c) {
    GameObject* o = c.proxy()->bodyObject.get();
    return o == c.gameObject() ? nullptr : o;
}

struct ExitEvent {
    Ref<Collider> a, b;
    Ref<GameObject> aObj, bObj, aBody, bBody;
    bool toA, toB;
};

ExitEvent MakeExit(const TriggerPair& p);
// Exits may reach objects that have just been deactivated: that is how a volume learns that what
// was inside it is gone.
void Deliver(const ExitEvent& e);

// Two solid colliders touching, with this step's points. `a` was registered first and hears first;
// the normals point toward it.
struct ContactPair {
    Collider* a;
    Collider* b;
    uint64_t key;
    std::vector<ContactPoint> contacts;
    bool announcedA = false;  // each side has had its enter: only those sides get the stays and exit
    bool announcedB = false;
    bool asleep = false;  // every body in it sleeps: it lasts, with its last points, but has no stays
};

// A contact that ended, with what each side is told: made while both sides are still in the world,
// delivered once the world is consistent again.
struct ContactExit {
    Ref<Collider> a, b;
    Ref<GameObject> aObj, bObj, aBody, bBody;
    Collision toA, toB;
    bool deliverA, deliverB;
};

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, about 4 MB written
// through at start; the busiest level keeps near 60 manifolds over about 100 pairs. Past the pools
// Bullet takes each one from the heap, so a crowd larger than any level still works.
btDefaultCollisionConstructionInfo SizedPools();

// Bullet boxes again, each step, only its bodies that are awake. The world's own collision objects
// (scenery, trigger volumes, triggers riding on bodies) are given a new box by the sync exactly
// when their Transform moves them, so the step need not box them again.
struct BodiesWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        // In the world's order, as Bullet's own pass goes (kinematic bodies count as static there,
        // so its list of moving bodies does not have them).
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY && o->isActive())
                updateSingleAabb(o);
        }
    }
};

}  // namespace phys

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{phys::SizedPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    phys::BodiesWorld world{&dispatcher, &broadphase, &solver, &config};
    phys::PairFilter filter;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    // Colliders whose Transform changed since they were last synced (or whose fields did), one bit
    // per place in `colliders`: set exactly while the collider is `queued`.
    std::vector<uint64_t> queuedBits;
    std::vector<phys::TriggerPair> triggerPairs;
    std::vector<phys::ContactPair> contactPairs;
    std::unordered_map<uint64_t, size_t> contactIndex;  // key -> place in contactPairs
    struct KeySet {
        std::vector<uint64_t> keys;  // sorted
        void Assign(const std::vector<phys::TriggerPair>& pairs) {
            keys.clear();
            for (const phys::TriggerPair& tp : pairs) keys.push_back(tp.key);
            std::sort(keys.begin(), keys.end());
        }
        bool Has(uint64_t k) const { return std::binary_search(keys.begin(), keys.end(), k); }
        void Insert(uint64_t k) { keys.insert(std::lower_bound(keys.begin(), keys.end(), k), k); }
    };
    KeySet triggerKeys[2];  // the last step's trigger pairs and this step's, while gathering
    // How many registered bodies each object holds (most hold none): what FindBody looks for.
    std::unordered_map<const GameObject*, int> bodyObjects;
    bool stepping = false;
    bool anySleeping = true;  // as of the start of this step's sync
    // Bullet's own share of the steps so far: wall seconds inside its step, and the steps.
    double bulletSeconds = 0.0;
    uint64_t bulletSteps = 0;

    static inline Impl* current = nullptr;

    Impl();

    void Queue(Collider& c) {
        ColliderProxy& p = *c.proxy();
        if (p.queued) return;
        p.queued = true;
        queuedBits[p.index >> 6] |= uint64_t{1} << (p.index & 63);
    }
    void Unqueue(ColliderProxy& p) {
        if (!p.queued) return;
        p.queued = false;
        queuedBits[p.index >> 6] &= ~(uint64_t{1} << (p.index & 63));
    }

    // ------------------------------------------------------------ the step (PhysicsWorld.cpp)

    // What the contact pass found touching after Bullet's step, before it is compared with the
    // last step.
    struct Touching {
        std::vector<phys::TriggerPair> triggers;
        std::vector<phys::ContactPair> contacts;
        std::unordered_map<uint64_t, size_t> contactIndex;  // key -> place in contacts
    };
    // What the comparison found: the callbacks to deliver, by pair key.
    struct StepEvents {
        std::vector<uint64_t> enters, stays;
        std::vector<phys::ExitEvent> exits;
        std::vector<uint64_t> contactEnters, contactStays;
        std::vector<phys::ContactExit> contactExits;
    };

    void Step(float dt);
    void NoteBodiesBeforeStep();

    // ------------------------------------------------------------ membership (PhysicsSetup.cpp)

    Rigidbody* FindBody(const Collider& c) const;
    void Attach(Collider& c);
    void Detach(Collider& c);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool quiet);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b, bool quiet);
    void OnSceneUnloaded();
    void RefreshPairs();

    // ------------------------------------------------------------ bodies (PhysicsSetup.cpp)

    static btTransform BodyPose(Vec3 objectPos, Quat objectRot, Vec3 com) {
        return phys::MakeTransform(objectPos + objectRot * com, objectRot);
    }
    static btTransform BodyPoseFromTransform(const Rigidbody& b) {
        const Transform& t = b.gameObject()->transform();
        return BodyPose(t.position(), t.rotation(), b.proxy()->com);
    }
    // Where a solid collider sits in its body's compound.
    static btTransform ChildLocal(const Collider& c) {
        const ColliderProxy& p = *c.proxy();
        Vec3 pos = p.relPos + p.relRot * (p.center * p.scale) - p.body->proxy()->com;
        return phys::MakeTransform(pos, p.relRot);
    }
    void UpdateRelative(Collider& c);
    void ApplyMass(Rigidbody& b);
    void RebuildBody(Rigidbody& b);
    static void ApplySleep(Rigidbody& b);
    void WakeAround(const btCollisionObject* o);
    void WakeIn(btVector3 lo, btVector3 hi);

    // ------------------------------------------------------------ sync (PhysicsSync.cpp)

    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& b, float dt);
    void SyncQueued(Collider& c);
    void SyncAll(float dt);
    void WriteBack();

    // ------------------------------------------------------------ contacts (PhysicsContacts.cpp)

    enum class ContactKind { Enter, Stay, Exit };

    void IndexContacts();
    Touching GatherTouching();
    void GatherManifold(const btPersistentManifold& m, Touching& now);
    StepEvents AdoptTouching(Touching now);
    void DeliverEvents(const StepEvents& events);
    phys::TriggerPair* FindPair(uint64_t key);
    void DeliverPair(uint64_t key, phys::TriggerKind kind);
    static Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& contacts,
                                   bool flip);
    phys::ContactPair* FindContact(uint64_t key);
    void DeliverContactPair(uint64_t key, ContactKind kind);
    static phys::ContactExit MakeContactExit(const phys::ContactPair& cp);
    static void DeliverContactExit(const phys::ContactExit& e);
    static void DeliverCollision(ContactKind kind, GameObject* self, GameObject* selfBody,
                                 const Collision& col);
};

}  // namespace eng
