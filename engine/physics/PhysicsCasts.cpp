// Scene queries (rays, line, sphere and overlap casts) and the layer matrix.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SegmentCast.h"

namespace eng {

using namespace phys;

namespace {

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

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
    const uint32_t before1 = m[layer1], before2 = m[layer2];
    auto set = [&](int a, int b) {
        if (ignore)
            m[a] &= ~(1u << b);
        else
            m[a] |= 1u << b;
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // The broadphase keeps ignored pairs out: a change looks at every pair again (a scene sets its
    // matrix while it is built, when the world is nearly empty).
    if (m[layer1] != before1 || m[layer2] != before2) PhysicsWorld::Instance().RefreshPairs();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount)
        return false;
    return (LayerMatrix()[layer1] & (1u << layer2)) == 0;
}

void Physics::ResetLayerCollisions() {
    uint32_t* m = LayerMatrix();
    const bool changed = std::any_of(m, m + LayerMask::kLayerCount, [](uint32_t row) { return row != ~0u; });
    std::fill(m, m + LayerMask::kLayerCount, ~0u);
    if (changed) PhysicsWorld::Instance().RefreshPairs();
}

void Physics::SyncTransforms() {
    PhysicsWorld::Instance().SyncTransforms();
}

}  // namespace eng
