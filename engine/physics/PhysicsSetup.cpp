// The Bullet world and who is in it: the pair filters, the shapes, colliders and bodies coming and
// going, and a body's compound, mass and sleep.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

namespace phys {

namespace {

bool PairAllowed(const ProxyOwner& a, const ProxyOwner& b) {
    bool trigger = a.kind == ProxyOwner::Kind::Trigger || b.kind == ProxyOwner::Kind::Trigger;
    if (!trigger && !IsDynamic(a) && !IsDynamic(b)) return false;
    return LayerBitsCollide(OwnerLayers(a), OwnerLayers(b));
}

}  // namespace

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

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, about 4 MB written
// through at start; the busiest level keeps near 60 manifolds over about 100 pairs. Past the pools
// Bullet takes each one from the heap, so a crowd larger than any level still works.
btDefaultCollisionConstructionInfo SizedPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace phys

using namespace phys;

PhysicsWorld::Impl::Impl() {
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

// The nearest registered body on the collider's object or above it. Only the objects that hold
// one are looked into: asking every object above for its components costs a scene build dearly.
Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    for (const GameObject* o = c.gameObject(); o; o = o->parent()) {
        if (!bodyObjects.count(o)) continue;
        for (auto* rb : o->GetComponents<Rigidbody>())
            if (rb->proxy()->registered) return rb;
    }
    return nullptr;
}

void PhysicsWorld::Impl::Attach(Collider& c) {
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

void PhysicsWorld::Impl::Detach(Collider& c) {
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

void PhysicsWorld::Impl::AddCollider(Collider& c) {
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

void PhysicsWorld::Impl::RemoveCollider(Collider& c, bool quiet) {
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

void PhysicsWorld::Impl::AddBody(Rigidbody& b) {
    BodyProxy& bp = *b.proxy();
    if (bp.registered) return;
    bp.registered = true;
    ++bodyObjects[b.gameObject()];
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
void PhysicsWorld::Impl::RemoveBody(Rigidbody& b, bool quiet) {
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
    // The object is only a key here: at teardown it may be on its way out.
    if (auto it = bodyObjects.find(b.gameObject()); it != bodyObjects.end() && --it->second == 0)
        bodyObjects.erase(it);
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

// The pose of a solid collider's object relative to its body's object.
void PhysicsWorld::Impl::UpdateRelative(Collider& c) {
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

void PhysicsWorld::Impl::ApplyMass(Rigidbody& b) {
    BodyProxy& bp = *b.proxy();
    btRigidBody& rb = *bp.body;
    bp.mass = b.mass;
    if (bp.kinematic) {
        rb.setMassProps(0.f, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        float m = std::max(b.mass, 1e-6f);
        btVector3 inertia(0.4f * m, 0.4f * m, 0.4f * m);
        if (bp.compound->getNumChildShapes() > 0) rb.getCollisionShape()->calculateLocalInertia(m, inertia);
        rb.setMassProps(m, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rb.updateInertiaTensor();
    int c = bp.constraints;
    rb.setLinearFactor(
        btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
    rb.setAngularFactor(
        btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
}

// Rebuilds the compound from the solid parts and re-enters the body, which drops its old pairs
// so that none of them refers to a shape that has gone.
void PhysicsWorld::Impl::RebuildBody(Rigidbody& b) {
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
void PhysicsWorld::Impl::ApplySleep(Rigidbody& b) {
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
void PhysicsWorld::Impl::WakeAround(const btCollisionObject* o) {
    if (Engine::tearingDown() || !o->getCollisionShape()) return;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    WakeIn(lo, hi);
}

void PhysicsWorld::Impl::WakeIn(btVector3 lo, btVector3 hi) {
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

// The layer matrix changed: every object gets a new broadphase proxy, so that the pairs the matrix
// now allows are found and those it now ignores are dropped (their contacts end at the next step).
void PhysicsWorld::Impl::RefreshPairs() {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) world.refreshBroadphaseProxy(objects[i]);
}

void PhysicsWorld::Impl::OnSceneUnloaded() {
    if (!colliders.empty() || !bodies.empty())
        Log::Error("physics: " + std::to_string(colliders.size()) + " colliders and " +
                   std::to_string(bodies.size()) + " bodies outlived their scene");
    while (!bodies.empty()) RemoveBody(*bodies.back(), true);
    while (!colliders.empty()) RemoveCollider(*colliders.back(), true);
    triggerPairs.clear();
    contactPairs.clear();
    contactIndex.clear();
    bodyObjects.clear();
}

}  // namespace eng
