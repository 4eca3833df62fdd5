#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SegmentCast.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

namespace {

// A new trigger pair needs real overlap; a new contact pair may be this close (the solver stops
// bodies at the surface, not inside it). Both then last while Bullet keeps any point for the pair.
constexpr float kTouchDistance = 0.01f;
constexpr float kMinExtent = 1e-3f;
constexpr float kMaxRayLength = 1e5f;
constexpr float kPoseEpsilon = 1e-5f;

uint32_t gLayerMatrix[LayerMask::kLayerCount];
bool gLayerMatrixReady = false;

uint32_t* LayerMatrix() {
    if (!gLayerMatrixReady) {
        std::fill(std::begin(gLayerMatrix), std::end(gLayerMatrix), ~0u);
        gLayerMatrixReady = true;
    }
    return gLayerMatrix;
}

uint32_t LayerBit(const Collider& c) {
    return 1u << (static_cast<unsigned>(c.gameObject()->layer) & 31u);
}

bool LayerBitsCollide(uint32_t a, uint32_t b) {
    const uint32_t* m = LayerMatrix();
    for (; a; a &= a - 1)
        if (m[std::countr_zero(a)] & b) return true;
    return false;
}

ProxyOwner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<ProxyOwner*>(o->getUserPointer()) : nullptr;
}
ProxyOwner* OwnerOf(const btBroadphaseProxy* p) {
    return p ? OwnerOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// The collider behind a hit or contact: a body's compound reports the child index.
Collider* Resolve(const ProxyOwner* o, int childIndex) {
    if (!o) return nullptr;
    if (o->kind != ProxyOwner::Kind::Body) return o->collider;
    const auto& solids = o->body->proxy()->solids;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size())
        return solids[static_cast<size_t>(childIndex)];
    return solids.empty() ? nullptr : solids.front();
}

uint32_t OwnerLayers(const ProxyOwner& o) {
    if (o.kind != ProxyOwner::Kind::Body) return LayerBit(*o.collider);
    uint32_t bits = 0;
    for (Collider* c : o.body->proxy()->solids) bits |= LayerBit(*c);
    return bits;
}

bool IsDynamic(const ProxyOwner& o) {
    return o.kind == ProxyOwner::Kind::Body && !o.body->proxy()->kinematic;
}

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Pairs that can never interact are kept out of the pair cache: two colliders without a body, two
// parts of the same body, and two solids neither of which is a dynamic body (a traffic car on the
// road). A body re-enters the world when it turns kinematic or dynamic, and a collider when it turns
// trigger, and their pairs are then looked at again. What changes without that (layers, the
// matrix) is checked in the near callback each step instead.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        ProxyOwner* a = OwnerOf(p0);
        ProxyOwner* b = OwnerOf(p1);
        if (!a || !b) return true;
        if (a->body == b->body) return false;
        return a->kind == ProxyOwner::Kind::Trigger || b->kind == ProxyOwner::Kind::Trigger ||
               IsDynamic(*a) || IsDynamic(*b);
    }
};

bool PairAllowed(const ProxyOwner& a, const ProxyOwner& b) {
    bool trigger = a.kind == ProxyOwner::Kind::Trigger || b.kind == ProxyOwner::Kind::Trigger;
    if (!trigger && !IsDynamic(a) && !IsDynamic(b)) return false;
    return LayerBitsCollide(OwnerLayers(a), OwnerLayers(b));
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    ProxyOwner* a = OwnerOf(pair.m_pProxy0);
    ProxyOwner* b = OwnerOf(pair.m_pProxy1);
    if (!a || !b || PairAllowed(*a, *b)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Rejected now but maybe touching before: old points must not be read as contacts.
    if (pair.m_algorithm) {
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
}

// Parts of one body may sit on different layers: the matrix applies to each pair of parts.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    return LayerBitsCollide(LayerBit(*c0), LayerBit(*c1));
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, Vec3 scale) {
    Vec3 s = glm::abs(scale);
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            Vec3 he = glm::max(glm::abs(d.size) * 0.5f * s, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // The default margin is taken from inside the box: keep it smaller than thin boxes.
            float smallest = std::min({he.x, he.y, he.z});
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            return box;
        }
        case ShapeDesc::Kind::Sphere: {
            float r = std::max(std::abs(d.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case ShapeDesc::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float radial = 0.f;
            for (int i = 0; i < 3; ++i)
                if (i != axis) radial = std::max(radial, s[i]);
            float r = std::max(std::abs(d.radius) * radial, kMinExtent);
            float cylinder = std::max(0.f, std::abs(d.height) * s[axis] - 2.f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

btTransform MakeTransform(Vec3 p, Quat r) {
    return btTransform(ToBt(glm::normalize(r)), ToBt(p));
}

// Where a static or trigger collider's shape sits: its object's pose with the centre offset.
btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.gameObject()->transform();
    return MakeTransform(t.TransformPoint(c.center), t.rotation());
}

// Changes whenever the object is moved under another parent, anywhere up the chain: then the
// collider may belong to another body.
uintptr_t AncestryOf(const GameObject* o) {
    uintptr_t h = 0;
    for (const GameObject* a = o->parent(); a; a = a->parent())
        h = h * 1000003u ^ reinterpret_cast<uintptr_t>(a);
    return h;
}

// Which of the engine's own shapes the collider is, if it is one of them exactly.
ColliderProxy::Plain PlainShapeOf(const Collider& c) {
    const std::type_info& t = typeid(c);
    if (t == typeid(BoxCollider)) return ColliderProxy::Plain::Box;
    if (t == typeid(SphereCollider)) return ColliderProxy::Plain::Sphere;
    if (t == typeid(CapsuleCollider)) return ColliderProxy::Plain::Capsule;
    return ColliderProxy::Plain::No;
}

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

struct TriggerPair {
    Collider* a;  // the trigger side when only one is a trigger
    Collider* b;
    uint64_t key;
    bool announcedA = false;  // each side has had its enter: only those sides get the exit
    bool announcedB = false;
};

uint64_t PairKey(const Collider* a, const Collider* b) {
    uint64_t x = a->physicsId(), y = b->physicsId();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

enum class TriggerKind { Enter, Stay, Exit };

GameObject* BodyObjectOf(const Collider& c) {
    GameObject* o = c.proxy()->bodyObject.get();
    return o == c.gameObject() ? nullptr : o;
}

// Contact callbacks go to every awoken component of the object, enabled or not: the game relies on
// a disabled behaviour being able to enable itself in response.
template <class F>
void ForEachComponent(GameObject* o, const char* hook, F&& f) {
    if (!o) return;
    for (size_t i = 0; i < o->components().size(); ++i) {
        Behaviour* b = o->components()[i].get();
        if (!b->awoken() || b->destroyPending_) continue;
        Engine::Guard(b, hook, [&] { f(b); });
    }
}

void DeliverTrigger(TriggerKind kind, GameObject* self, GameObject* selfBody, Collider& other) {
    const char* hook = kind == TriggerKind::Enter  ? "OnTriggerEnter"
                       : kind == TriggerKind::Stay ? "OnTriggerStay"
                                                   : "OnTriggerExit";
    auto call = [&](Behaviour* b) {
        if (kind == TriggerKind::Enter)
            b->OnTriggerEnter(other);
        else if (kind == TriggerKind::Stay)
            b->OnTriggerStay(other);
        else
            b->OnTriggerExit(other);
    };
    ForEachComponent(self, hook, call);
    if (selfBody && selfBody != self) ForEachComponent(selfBody, hook, call);
}

struct ExitEvent {
    Ref<Collider> a, b;
    Ref<GameObject> aObj, bObj, aBody, bBody;
    bool toA, toB;
};

ExitEvent MakeExit(const TriggerPair& p) {
    return {p.a,
            p.b,
            p.a->gameObject(),
            p.b->gameObject(),
            BodyObjectOf(*p.a),
            BodyObjectOf(*p.b),
            p.announcedA,
            p.announcedB};
}

// Exits may reach objects that have just been deactivated: that is how a volume learns that what
// was inside it is gone.
void Deliver(const ExitEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.toA) DeliverTrigger(TriggerKind::Exit, e.aObj.get(), e.aBody.get(), *b);
    if (e.toB && e.a.get() && e.b.get()) DeliverTrigger(TriggerKind::Exit, e.bObj.get(), e.bBody.get(), *a);
}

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
btDefaultCollisionConstructionInfo SizedPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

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

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{SizedPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BodiesWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    // Colliders whose Transform changed since they were last synced (or whose fields did), one bit
    // per place in `colliders`: set exactly while the collider is `queued`.
    std::vector<uint64_t> queuedBits;
    std::vector<TriggerPair> triggerPairs;
    std::vector<ContactPair> contactPairs;
    std::unordered_map<uint64_t, size_t> contactIndex;  // key -> place in contactPairs
    struct KeySet {
        std::vector<uint64_t> keys;  // sorted
        void Assign(const std::vector<TriggerPair>& pairs) {
            keys.clear();
            for (const TriggerPair& tp : pairs) keys.push_back(tp.key);
            std::sort(keys.begin(), keys.end());
        }
        bool Has(uint64_t k) const { return std::binary_search(keys.begin(), keys.end(), k); }
        void Insert(uint64_t k) { keys.insert(std::lower_bound(keys.begin(), keys.end(), k), k); }
    };
    KeySet triggerKeys[2];  // the last step's trigger pairs and this step's, while gathering
    bool stepping = false;
    bool anySleeping = true;  // as of the start of this step's sync

    void IndexContacts() {
        contactIndex.clear();
        for (size_t i = 0; i < contactPairs.size(); ++i) contactIndex.emplace(contactPairs[i].key, i);
    }

    static inline Impl* current = nullptr;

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

    Impl() {
        current = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.setNearCallback(&NearCallback);
        gCompoundChildShapePairCallback = &ChildPairAllowed;
        gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
        world.setGravity(btVector3(0, 0, 0));  // each body gets its own, see SyncBody
        // Only what moves gets a new box: sleeping bodies keep theirs, and a static collider's or a
        // trigger's box is updated when its Transform moves it (SyncCollider, see BodiesWorld).
        world.setForceUpdateAllAabbs(false);
        // A moving box's leaf is stretched ahead of it by half its size, so a car driving down a
        // street is re-inserted (and paired against the city again) every few steps, not every step.
        broadphase.setVelocityPrediction(0.5f);
    }

    // ------------------------------------------------------------ membership

    static Rigidbody* FindBody(const Collider& c) {
        for (const GameObject* o = c.gameObject(); o; o = o->parent())
            for (auto* rb : o->GetComponents<Rigidbody>())
                if (rb->proxy()->registered) return rb;
        return nullptr;
    }

    void Attach(Collider& c) {
        ColliderProxy& p = *c.proxy();
        const Transform& t = c.gameObject()->transform();
        p.body = FindBody(c);
        p.bodyObject = p.body ? p.body->gameObject() : nullptr;
        p.ancestry = AncestryOf(c.gameObject());
        p.desc = c.Describe();
        p.plain = PlainShapeOf(c);
        p.center = c.center;
        p.trigger = c.isTrigger;
        p.scale = t.lossyScale();
        p.shape = MakeShape(p.desc, p.scale);
        p.shape->setUserPointer(&c);
        if (p.body && !p.trigger) {
            p.solid = true;
            UpdateRelative(c);
            p.body->proxy()->solids.push_back(&c);
            RebuildBody(*p.body);
            return;
        }
        p.solid = false;
        if (p.body) p.body->proxy()->triggers.push_back(&c);
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.owner = {p.trigger ? ProxyOwner::Kind::Trigger : ProxyOwner::Kind::Static, &c, p.body};
        p.object->setUserPointer(&p.owner);
        p.object->setCollisionFlags(
            p.trigger ? (btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT)
                      : btCollisionObject::CF_STATIC_OBJECT);
        // Static solids count as asleep, so a sleeping body resting on one costs no contact work;
        // triggers stay awake and keep reporting a sleeping body inside them.
        p.object->setActivationState(p.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        p.object->setWorldTransform(ColliderPose(c));
        p.lastWorld = t.localToWorld();
        world.addCollisionObject(p.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }

    void Detach(Collider& c) {
        ColliderProxy& p = *c.proxy();
        // What rested on it must fall.
        if (p.object && !p.trigger)
            WakeAround(p.object.get());
        else if (p.solid && p.body && p.body->proxy()->inWorld)
            WakeAround(p.body->proxy()->body.get());
        if (p.object) {
            world.removeCollisionObject(p.object.get());
            p.object.reset();
        }
        if (Rigidbody* rb = p.body) {
            BodyProxy& bp = *rb->proxy();
            if (p.solid) {
                std::erase(bp.solids, &c);
                RebuildBody(*rb);
            } else {
                std::erase(bp.triggers, &c);
            }
        }
        p.body = nullptr;
        p.solid = false;
        p.childIndex = -1;
        p.shape.reset();
    }

    void AddCollider(Collider& c) {
        ColliderProxy& p = *c.proxy();
        if (p.registered) return;
        p.registered = true;
        p.index = colliders.size();
        colliders.push_back(&c);
        queuedBits.resize(colliders.size() / 64 + 1);
        Attach(c);
        p.moved.collider = &c;
        c.gameObject()->transform().AddPoseListener(p.moved);
        Queue(c);
    }

    void RemoveCollider(Collider& c, bool quiet) {
        ColliderProxy& p = *c.proxy();
        if (!p.registered) return;
        bool deliver = !quiet && !Engine::tearingDown();
        std::vector<ExitEvent> exits;
        std::erase_if(triggerPairs, [&](const TriggerPair& tp) {
            if (tp.a != &c && tp.b != &c) return false;
            if (deliver && (tp.announcedA || tp.announcedB)) exits.push_back(MakeExit(tp));
            return true;
        });
        std::vector<ContactExit> contactExits;
        std::erase_if(contactPairs, [&](const ContactPair& cp) {
            if (cp.a != &c && cp.b != &c) return false;
            if (deliver && (cp.announcedA || cp.announcedB)) contactExits.push_back(MakeContactExit(cp));
            return true;
        });
        IndexContacts();
        Detach(c);
        c.gameObject()->transform().RemovePoseListener(p.moved);
        Unqueue(p);
        ColliderProxy& last = *colliders.back()->proxy();
        const bool lastQueued = last.queued;
        Unqueue(last);
        colliders[p.index] = colliders.back();
        last.index = p.index;
        colliders.pop_back();
        if (lastQueued) Queue(*colliders[p.index]);
        p.registered = false;
        p.bodyObject = nullptr;
        for (auto& e : exits) Deliver(e);
        for (auto& e : contactExits) DeliverContactExit(e);
    }

    void AddBody(Rigidbody& b) {
        BodyProxy& bp = *b.proxy();
        if (bp.registered) return;
        bp.registered = true;
        bp.index = bodies.size();
        bodies.push_back(&b);
        bp.compound = std::make_unique<btCompoundShape>();
        bp.owner = {ProxyOwner::Kind::Body, nullptr, &b};
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, bp.compound.get(), btVector3(0, 0, 0));
        bp.body = std::make_unique<btRigidBody>(info);
        bp.body->setUserPointer(&bp.owner);
        bp.body->setFlags(bp.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        bp.body->setActivationState(DISABLE_DEACTIVATION);  // RebuildBody below decides
        bp.kinematic = b.isKinematic;
        bp.mass = b.mass;
        bp.constraints = b.constraints | (b.freezeRotation ? kFreezeRotation : 0);
        bp.com = b.centerOfMass;
        btTransform pose = BodyPoseFromTransform(b);
        bp.body->setWorldTransform(pose);
        bp.body->setInterpolationWorldTransform(pose);
        bp.body->setLinearVelocity(ToBt(b.pendingVelocity_));
        bp.body->setAngularVelocity(ToBt(b.pendingAngularVelocity_));
        bp.written = false;
        bp.movePos = bp.moveRot = false;
        bp.gravity = Vec3(0.f);  // a new Bullet body starts without any
        bp.sleepThreshold = -1.f;
        // Colliders already in the world below this body now belong to it.
        for (Collider* c : b.gameObject()->GetComponentsInChildren<Collider>()) {
            ColliderProxy& cp = *c->proxy();
            if (cp.registered && cp.body != &b && FindBody(*c) == &b) {
                Detach(*c);
                Attach(*c);
            }
        }
        RebuildBody(b);
    }

    // `quiet`: the body is being freed, its colliders are left out of the world until they go too.
    void RemoveBody(Rigidbody& b, bool quiet) {
        BodyProxy& bp = *b.proxy();
        if (!bp.registered) return;
        if (bp.inWorld && !quiet) WakeAround(bp.body.get());
        if (bp.inWorld) world.removeRigidBody(bp.body.get());
        bp.inWorld = false;
        b.pendingVelocity_ = Vec3(0.f);
        b.pendingAngularVelocity_ = Vec3(0.f);
        while (bp.compound->getNumChildShapes() > 0)
            bp.compound->removeChildShapeByIndex(bp.compound->getNumChildShapes() - 1);
        std::vector<Collider*> parts = bp.solids;
        parts.insert(parts.end(), bp.triggers.begin(), bp.triggers.end());
        bp.solids.clear();
        bp.triggers.clear();
        bodies[bp.index] = bodies.back();
        bodies[bp.index]->proxy()->index = bp.index;
        bodies.pop_back();
        bp.registered = false;
        for (Collider* c : parts) {
            ColliderProxy& cp = *c->proxy();
            if (cp.object) world.removeCollisionObject(cp.object.get());
            cp.object.reset();
            cp.body = nullptr;
            cp.solid = false;
            cp.childIndex = -1;
            // A collider that is deactivating with the body leaves on its own OnDisable, and its
            // exits still reach this body's object (bodyObject is kept). One that stays active
            // becomes static, or part of a body further up.
            if (!quiet && !Engine::tearingDown() && c->gameObject()->activeInHierarchy() && c->enabled()) {
                cp.shape.reset();
                Attach(*c);
            }
        }
        bp.body.reset();
        bp.compound.reset();
    }

    // ------------------------------------------------------------ bodies

    static btTransform BodyPose(Vec3 objectPos, Quat objectRot, Vec3 com) {
        return MakeTransform(objectPos + objectRot * com, objectRot);
    }
    static btTransform BodyPoseFromTransform(const Rigidbody& b) {
        const Transform& t = b.gameObject()->transform();
        return BodyPose(t.position(), t.rotation(), b.proxy()->com);
    }

    // The pose of a solid collider's object relative to its body's object.
    void UpdateRelative(Collider& c) {
        ColliderProxy& p = *c.proxy();
        if (c.gameObject() == p.body->gameObject()) {
            p.relPos = Vec3(0.f);
            p.relRot = Quat(1.f, 0.f, 0.f, 0.f);
            return;
        }
        const Transform& bt = p.body->gameObject()->transform();
        const Transform& ct = c.gameObject()->transform();
        Quat inv = glm::inverse(bt.rotation());
        p.relPos = inv * (ct.position() - bt.position());
        p.relRot = glm::normalize(inv * ct.rotation());
    }

    static btTransform ChildLocal(const Collider& c) {
        const ColliderProxy& p = *c.proxy();
        Vec3 pos = p.relPos + p.relRot * (p.center * p.scale) - p.body->proxy()->com;
        return MakeTransform(pos, p.relRot);
    }

    void ApplyMass(Rigidbody& b) {
        BodyProxy& bp = *b.proxy();
        btRigidBody& rb = *bp.body;
        bp.mass = b.mass;
        if (bp.kinematic) {
            rb.setMassProps(0.f, btVector3(0, 0, 0));
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            float m = std::max(b.mass, 1e-6f);
            btVector3 inertia(0.4f * m, 0.4f * m, 0.4f * m);
            if (bp.compound->getNumChildShapes() > 0)
                rb.getCollisionShape()->calculateLocalInertia(m, inertia);
            rb.setMassProps(m, inertia);
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        rb.updateInertiaTensor();
        int c = bp.constraints;
        rb.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                     c & kFreezePositionZ ? 0 : 1));
        rb.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                      c & kFreezeRotationZ ? 0 : 1));
    }

    // Rebuilds the compound from the solid parts and re-enters the body, which drops its old pairs
    // so that none of them refers to a shape that has gone.
    void RebuildBody(Rigidbody& b) {
        BodyProxy& bp = *b.proxy();
        if (!bp.registered) return;
        if (bp.inWorld) world.removeRigidBody(bp.body.get());
        bp.inWorld = false;
        btTransform pose = bp.body->getWorldTransform();
        btTransform objectPose = pose * btTransform(btQuaternion::getIdentity(), ToBt(-bp.com));
        bp.com = b.centerOfMass;
        pose = objectPose * btTransform(btQuaternion::getIdentity(), ToBt(bp.com));
        bp.body->setWorldTransform(pose);
        bp.body->setInterpolationWorldTransform(pose);
        while (bp.compound->getNumChildShapes() > 0)
            bp.compound->removeChildShapeByIndex(bp.compound->getNumChildShapes() - 1);
        for (size_t i = 0; i < bp.solids.size(); ++i) {
            Collider* c = bp.solids[i];
            c->proxy()->childIndex = static_cast<int>(i);
            bp.compound->addChildShape(ChildLocal(*c), c->proxy()->shape.get());
        }
        // The usual body of one centred shape collides as that shape: much cheaper pairs than
        // compound against compound.
        bool single = bp.solids.size() == 1 && ChildLocal(*bp.solids[0]) == btTransform::getIdentity();
        bp.body->setCollisionShape(single ? bp.solids[0]->proxy()->shape.get()
                                          : static_cast<btCollisionShape*>(bp.compound.get()));
        ApplyMass(b);
        world.addRigidBody(bp.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        bp.inWorld = true;
        ApplySleep(b);
    }

    // A kinematic body never sleeps: it is moved by code and wakes what it pushes. A rebuilt body
    // starts awake.
    static void ApplySleep(Rigidbody& b) {
        BodyProxy& bp = *b.proxy();
        btRigidBody& rb = *bp.body;
        bp.sleepThreshold = b.sleepThreshold;
        if (bp.kinematic || b.sleepThreshold <= 0.f) {
            rb.forceActivationState(DISABLE_DEACTIVATION);
            return;
        }
        rb.setSleepingThresholds(b.sleepThreshold, b.sleepThreshold);
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.f);
    }

    // Wakes every dynamic body whose box meets this object's box, grown by a few centimetres.
    void WakeAround(const btCollisionObject* o) {
        if (Engine::tearingDown() || !o->getCollisionShape()) return;
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        WakeIn(lo, hi);
    }

    void WakeIn(btVector3 lo, btVector3 hi) {
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (o && !o->isStaticOrKinematicObject() && o->getActivationState() == ISLAND_SLEEPING)
                    o->activate();
                return true;
            }
        } waker;
        const btVector3 margin(0.05f, 0.05f, 0.05f);
        broadphase.aabbTest(lo - margin, hi + margin, waker);
    }

    // ------------------------------------------------------------ sync before a step

    static bool Near(Vec3 a, Vec3 b) {
        return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(kPoseEpsilon)));
    }
    static bool Near(Quat a, Quat b) { return std::abs(glm::dot(a, b)) >= 1.f - kPoseEpsilon; }

    void SyncCollider(Collider& c) {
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

    void SyncBody(Rigidbody& b, float dt) {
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
            bool moved =
                !bp.written || t.localPosition() != bp.writtenPos || t.localRotation() != bp.writtenRot;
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
    void SyncQueued(Collider& c) {
        Unqueue(*c.proxy());
        (void)c.gameObject()->transform().worldVersion();
        SyncCollider(c);
    }

    void SyncAll(float dt) {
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

    void WriteBack() {
        for (Rigidbody* b : bodies) {
            BodyProxy& bp = *b->proxy();
            // Asleep through the whole step: the pose has not changed.
            if (bp.written && bp.sleptBeforeStep && bp.body->getActivationState() == ISLAND_SLEEPING)
                continue;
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

    // ------------------------------------------------------------ contacts

    void Step(float dt) {
        if (stepping) return;
        stepping = true;
        SyncAll(dt);
        for (Rigidbody* b : bodies) {
            BodyProxy& bp = *b->proxy();
            bp.preStepVelocity = FromBt(bp.body->getLinearVelocity());
            bp.sleptBeforeStep = bp.body->getActivationState() == ISLAND_SLEEPING;
        }
        world.stepSimulation(dt, 0);
        WriteBack();

        // Gather every touching collider pair before any callback runs.
        // The trigger pairs of a step are few: sorted keys, kept from step to step, cost no
        // allocation.
        KeySet& oldTrigger = triggerKeys[0];
        oldTrigger.Assign(triggerPairs);
        std::vector<TriggerPair> nowTrigger;
        KeySet& nowTriggerKeys = triggerKeys[1];
        nowTriggerKeys.keys.clear();
        const std::unordered_map<uint64_t, size_t>& oldContact = contactIndex;
        std::vector<ContactPair> nowContact;
        nowContact.reserve(contactPairs.size());
        std::unordered_map<uint64_t, size_t> nowContactIndex;
        nowContactIndex.reserve(contactPairs.size());

        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            ProxyOwner* o0 = OwnerOf(m->getBody0());
            ProxyOwner* o1 = OwnerOf(m->getBody1());
            if (!o0 || !o1) continue;
            // Bullet leaves a manifold between sleeping objects as it was: so is the pair.
            const bool asleep = !m->getBody0()->isActive() && !m->getBody1()->isActive();
            // Without compounds every point of the manifold belongs to one collider pair.
            const bool onePair = !m->getBody0()->getCollisionShape()->isCompound() &&
                                 !m->getBody1()->getCollisionShape()->isCompound();
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                Collider* c0 = Resolve(o0, pt.m_index0);
                Collider* c1 = Resolve(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                if (!LayerBitsCollide(LayerBit(*c0), LayerBit(*c1))) continue;
                uint64_t key = PairKey(c0, c1);
                float d = pt.getDistance();
                if (c0->proxy()->trigger || c1->proxy()->trigger) {
                    if (nowTriggerKeys.Has(key)) continue;
                    if (!oldTrigger.Has(key) && d > 0.f) continue;
                    nowTriggerKeys.Insert(key);
                    bool swap =
                        !c0->proxy()->trigger || (c1->proxy()->trigger && c1->physicsId() < c0->physicsId());
                    nowTrigger.push_back({swap ? c1 : c0, swap ? c0 : c1, key});
                    continue;
                }
                auto it = nowContactIndex.find(key);
                if (it != nowContactIndex.end() && nowContact[it->second].asleep) {
                    if (onePair) break;
                    continue;
                }
                if (it == nowContactIndex.end() && asleep) {
                    if (auto old = oldContact.find(key); old != oldContact.end()) {
                        nowContactIndex.emplace(key, nowContact.size());
                        nowContact.push_back(std::move(contactPairs[old->second]));
                        nowContact.back().asleep = true;
                        if (onePair) break;
                        continue;
                    }
                }
                if (it == nowContactIndex.end()) {
                    if (!oldContact.count(key) && d > kTouchDistance) continue;
                    it = nowContactIndex.emplace(key, nowContact.size()).first;
                    // Registration order decides who hears first, so that runs repeat exactly.
                    bool lowFirst = c0->physicsId() < c1->physicsId();
                    nowContact.push_back({lowFirst ? c0 : c1, lowFirst ? c1 : c0, key, {}});
                }
                ContactPair& ev = nowContact[it->second];
                bool flipped = ev.a != c0;
                Vec3 normal = FromBt(pt.m_normalWorldOnB) * (flipped ? -1.f : 1.f);
                Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                ev.contacts.push_back({point, normal, d, ev.a, ev.b});
            }
        }

        // Compare with the last step, then make the new state current before delivering anything,
        // so that a callback that removes a collider finds the pairs as they now are.
        std::vector<uint64_t> enters, stays;
        std::vector<ExitEvent> exits;
        for (auto& tp : nowTrigger) {
            auto old = std::find_if(triggerPairs.begin(), triggerPairs.end(),
                                    [&](const TriggerPair& o) { return o.key == tp.key; });
            if (old == triggerPairs.end()) {
                enters.push_back(tp.key);
            } else {
                tp.announcedA = old->a == tp.a ? old->announcedA : old->announcedB;
                tp.announcedB = old->a == tp.a ? old->announcedB : old->announcedA;
                stays.push_back(tp.key);
            }
        }
        for (auto& tp : triggerPairs)
            if (!nowTriggerKeys.Has(tp.key) && (tp.announcedA || tp.announcedB))
                exits.push_back(MakeExit(tp));
        std::vector<uint64_t> contactEnters, contactStays;
        std::vector<ContactExit> contactExits;
        for (auto& cp : nowContact) {
            if (cp.asleep) continue;  // carried over whole, flags included
            auto old = oldContact.find(cp.key);
            if (old == oldContact.end()) {
                contactEnters.push_back(cp.key);
            } else {
                cp.announcedA = contactPairs[old->second].announcedA;
                cp.announcedB = contactPairs[old->second].announcedB;
                contactStays.push_back(cp.key);
            }
        }
        for (auto& cp : contactPairs)
            if (!nowContactIndex.count(cp.key) && (cp.announcedA || cp.announcedB))
                contactExits.push_back(MakeContactExit(cp));
        triggerPairs = std::move(nowTrigger);
        contactPairs = std::move(nowContact);
        contactIndex = std::move(nowContactIndex);
        stepping = false;

        for (uint64_t key : enters) DeliverPair(key, TriggerKind::Enter);
        for (uint64_t key : stays) DeliverPair(key, TriggerKind::Stay);
        for (auto& e : exits) Deliver(e);
        for (uint64_t key : contactEnters) DeliverContactPair(key, ContactKind::Enter);
        for (uint64_t key : contactStays) DeliverContactPair(key, ContactKind::Stay);
        for (auto& e : contactExits) DeliverContactExit(e);
    }

    TriggerPair* FindPair(uint64_t key) {
        for (auto& tp : triggerPairs)
            if (tp.key == key) return &tp;
        return nullptr;
    }

    // A pair is delivered only while it is still current: a callback before it may have removed
    // either side, and then that side's exit has been delivered instead.
    void DeliverPair(uint64_t key, TriggerKind kind) {
        TriggerPair* tp = FindPair(key);
        if (!tp) return;
        Ref<Collider> a = tp->a, b = tp->b;
        if (kind == TriggerKind::Enter) tp->announcedA = true;
        if (kind == TriggerKind::Enter || tp->announcedA)
            DeliverTrigger(kind, a->gameObject(), BodyObjectOf(*a), *b.get());
        tp = FindPair(key);
        if (!tp) return;
        if (kind == TriggerKind::Enter) tp->announcedB = true;
        if (kind == TriggerKind::Enter || tp->announcedB)
            DeliverTrigger(kind, b->gameObject(), BodyObjectOf(*b), *a.get());
    }

    static Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& contacts,
                                   bool flip) {
        Collision col;
        col.collider = &other;
        col.rigidbody = other.attachedRigidbody();
        col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other.gameObject();
        col.thisCollider = &self;
        for (const ContactPoint& cp : contacts)
            col.contacts.push_back({cp.point, flip ? -cp.normal : cp.normal, cp.separation, &self, &other});
        if (!col.contacts.empty()) {
            col.point = col.contacts.front().point;
            col.normal = col.contacts.front().normal;
        }
        Rigidbody* mine = self.attachedRigidbody();
        Vec3 vo = col.rigidbody ? col.rigidbody->proxy()->preStepVelocity : Vec3(0.f);
        Vec3 vs = mine ? mine->proxy()->preStepVelocity : Vec3(0.f);
        col.relativeVelocity = vo - vs;
        return col;
    }

    enum class ContactKind { Enter, Stay, Exit };

    ContactPair* FindContact(uint64_t key) {
        auto it = contactIndex.find(key);
        return it == contactIndex.end() ? nullptr : &contactPairs[it->second];
    }

    // Like trigger pairs, a contact is delivered only while it is still current; a side that has not
    // heard the enter hears no stay.
    void DeliverContactPair(uint64_t key, ContactKind kind) {
        ContactPair* cp = FindContact(key);
        if (!cp) return;
        if (kind == ContactKind::Enter) cp->announcedA = true;
        if (cp->announcedA) {
            Collision col = MakeCollision(*cp->a, *cp->b, cp->contacts, false);
            DeliverCollision(kind, cp->a->gameObject(), BodyObjectOf(*cp->a), col);
        }
        cp = FindContact(key);
        if (!cp) return;
        if (kind == ContactKind::Enter) cp->announcedB = true;
        if (cp->announcedB) {
            Collision col = MakeCollision(*cp->b, *cp->a, cp->contacts, true);
            DeliverCollision(kind, cp->b->gameObject(), BodyObjectOf(*cp->b), col);
        }
    }

    // No points: the two no longer touch. The other side is described as it was in the world.
    static ContactExit MakeContactExit(const ContactPair& cp) {
        ContactExit e{cp.a,
                      cp.b,
                      cp.a->gameObject(),
                      cp.b->gameObject(),
                      BodyObjectOf(*cp.a),
                      BodyObjectOf(*cp.b),
                      MakeCollision(*cp.a, *cp.b, {}, false),
                      MakeCollision(*cp.b, *cp.a, {}, true),
                      cp.announcedA,
                      cp.announcedB};
        return e;
    }

    static void DeliverContactExit(const ContactExit& e) {
        if (!e.a.get() || !e.b.get()) return;
        if (e.deliverA) DeliverCollision(ContactKind::Exit, e.aObj.get(), e.aBody.get(), e.toA);
        if (e.deliverB && e.a.get() && e.b.get())
            DeliverCollision(ContactKind::Exit, e.bObj.get(), e.bBody.get(), e.toB);
    }

    static void DeliverCollision(ContactKind kind, GameObject* self, GameObject* selfBody,
                                 const Collision& col) {
        const char* hook = kind == ContactKind::Enter  ? "OnCollisionEnter"
                           : kind == ContactKind::Stay ? "OnCollisionStay"
                                                       : "OnCollisionExit";
        auto call = [&](Behaviour* b) {
            if (kind == ContactKind::Enter)
                b->OnCollisionEnter(col);
            else if (kind == ContactKind::Stay)
                b->OnCollisionStay(col);
            else
                b->OnCollisionExit(col);
        };
        ForEachComponent(self, hook, call);
        if (selfBody && selfBody != self) ForEachComponent(selfBody, hook, call);
    }

    void OnSceneUnloaded() {
        if (!colliders.empty() || !bodies.empty())
            Log::Error("physics: " + std::to_string(colliders.size()) + " colliders and " +
                       std::to_string(bodies.size()) + " bodies outlived their scene");
        while (!bodies.empty()) RemoveBody(*bodies.back(), true);
        while (!colliders.empty()) RemoveCollider(*colliders.back(), true);
        triggerPairs.clear();
        contactPairs.clear();
        contactIndex.clear();
    }
};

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
bool PhysicsWorld::stepping() const {
    return impl_->stepping;
}
btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() {
    return &impl_->world;
}

// ---------------------------------------------------------------- queries

namespace {

struct RayHitRecord {
    Collider* collider;
    float fraction;
    btVector3 normal;
};

bool RayAccepts(const ProxyOwner* o, int mask, bool triggers) {
    if (!o) return false;
    if (o->kind == ProxyOwner::Kind::Trigger && !triggers) return false;
    return (OwnerLayers(*o) & static_cast<uint32_t>(mask)) != 0;
}

// Filters per collider (a body's parts may be on different layers) and keeps the nearest or all.
constexpr btScalar kInsideFraction = 1e-6f;

struct RayCallback : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    bool all;
    std::vector<RayHitRecord> hits;

    RayCallback(int m, bool t, bool a) : mask(m), triggers(t), all(a) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayAccepts(OwnerOf(proxy), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = Resolve(OwnerOf(r.m_collisionObject), child);
        if (!c || !(LayerBit(*c) & static_cast<uint32_t>(mask))) return m_closestHitFraction;
        // The GJK cast reports a ray that starts inside a shape as a hit at its very start; such a
        // ray does not hit that shape.
        if (r.m_hitFraction <= kInsideFraction) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back({c, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        hits.assign(1, {c, r.m_hitFraction, normal});
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

RaycastHit MakeHit(const RayHitRecord& h, Vec3 from, Vec3 to) {
    RaycastHit hit;
    hit.collider = h.collider;
    hit.rigidbody = h.collider->attachedRigidbody();
    hit.gameObject = hit.rigidbody ? hit.rigidbody->gameObject() : h.collider->gameObject();
    hit.point = from + (to - from) * h.fraction;
    btVector3 n = h.normal;
    hit.normal = n.length2() > 0 ? FromBt(n.normalized()) : Vec3(0.f);
    hit.distance = glm::length(to - from) * h.fraction;
    return hit;
}

btDiscreteDynamicsWorld& WorldFitForCasts() {
    btDiscreteDynamicsWorld& world = *PhysicsWorld::Instance().bulletWorld();
    static SceneryTreeFit fit;  // the one world lives as long as the process
    FitSceneryTreeForCasts(static_cast<btDbvtBroadphase&>(*world.getBroadphase()), fit);
    return world;
}

std::vector<RaycastHit> CastSegment(Vec3 from, Vec3 to, int mask, QueryTriggerInteraction q, bool all) {
    std::vector<RaycastHit> out;
    if (glm::length(to - from) <= 0.f) return out;
    RayCallback cb(mask, HitsTriggers(q), all);
    // Bullet's default ray-against-convex test misses a large box when the ray starts a few
    // centimetres above it (a short probe over the ground); the GJK cast does not. Boxes are met
    // exactly, as the GJK cast sees them (SegmentCast.h).
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btDiscreteDynamicsWorld& world = WorldFitForCasts();
    CastSegmentThroughWorld(world, ToBt(from), ToBt(to), cb);
    for (auto& h : cb.hits) out.push_back(MakeHit(h, from, to));
    if (all)
        std::sort(out.begin(), out.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool RayEnd(Vec3 origin, Vec3 direction, float maxDistance, Vec3& end) {
    float len = glm::length(direction);
    if (!(len > 0.f) || !(maxDistance > 0.f)) return false;
    end = origin + direction / len * std::min(maxDistance, kMaxRayLength);
    return true;
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    Vec3 end;
    if (!RayEnd(origin, direction, maxDistance, end)) return false;
    return Linecast(origin, end, hit, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    Vec3 end;
    if (!RayEnd(origin, direction, maxDistance, end)) return {};
    return CastSegment(origin, end, layerMask, triggers, true);
}

bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    auto hits = CastSegment(start, end, layerMask, triggers, false);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Linecast(Vec3 start, Vec3 end, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    Vec3 end;
    if (!RayEnd(origin, direction, maxDistance, end)) return false;
    if (!(radius > 0.f)) return Linecast(origin, end, hit, layerMask, triggers);
    RayCallback cb(layerMask, HitsTriggers(triggers), false);
    CastSphereThroughWorld(WorldFitForCasts(), ToBt(origin), ToBt(end), radius, cb);
    if (cb.hits.empty()) return false;
    hit = MakeHit(cb.hits.front(), origin, end);
    hit.point -= hit.normal * radius;  // from the ball's centre to where it touched
    return true;
}

namespace {
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::vector<Collider*> found;

    OverlapCallback(const btCollisionObject* p, int m, bool t) : probe(p), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayAccepts(OwnerOf(proxy), mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 1e-4f) return 0;
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
        Collider* c = Resolve(OwnerOf(other->getCollisionObject()), firstIsProbe ? index1 : index0);
        if (c && (LayerBit(*c) & static_cast<uint32_t>(mask)) &&
            std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    btSphereShape shape(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(MakeTransform(center, Quat(1.f, 0.f, 0.f, 0.f)));
    OverlapCallback cb(&probe, layerMask, HitsTriggers(triggers));
    PhysicsWorld::Instance().bulletWorld()->contactTest(&probe, cb);
    return cb.found;
}

bool Physics::CheckSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount)
        return;
    uint32_t* m = LayerMatrix();
    auto set = [&](int a, int b) {
        if (ignore)
            m[a] &= ~(1u << b);
        else
            m[a] |= 1u << b;
    };
    set(layer1, layer2);
    set(layer2, layer1);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount)
        return false;
    return (LayerMatrix()[layer1] & (1u << layer2)) == 0;
}

void Physics::ResetLayerCollisions() {
    uint32_t* m = LayerMatrix();
    std::fill(m, m + LayerMask::kLayerCount, ~0u);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Instance().SyncTransforms();
}

}  // namespace eng
