// Scene queries (ray and line casts, overlaps), the collision settings shared by the whole world
// (gravity, the layer-collision matrix) and the records handed to casts and contact callbacks.
// The pointers in RaycastHit and Collision are valid during the callback or right after the cast.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers
    Ignore,
    Collide,
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the body the collider is part of, if any
    GameObject* gameObject = nullptr;  // the body's object, else the collider's
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;

    Transform* transform() const;
};

struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f};  // points toward the collider receiving the callback
    float separation = 0.f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: everything is about the other side, seen from the receiver.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the other body's object, else the other collider's
    Collider* thisCollider = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    Vec3 relativeVelocity{0.f};  // the other's velocity minus the receiver's, before the impact
    std::vector<ContactPoint> contacts;

    Transform* transform() const;
};

class Physics {
  public:
    static constexpr int kAllLayers = ~0;
    static constexpr int kIgnoreRaycastLayer = 1 << LayerMask::kIgnoreRaycast;  // its bit, for masks
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static inline Vec3 gravity{0.f, -9.81f, 0.f};
    // What QueryTriggerInteraction::UseGlobal means: casts and overlaps skip trigger volumes unless set.
    static inline bool queriesHitTriggers = false;

    // The nearest hit along the ray, within maxDistance, on the colliders whose layer is in the mask.
    // A ray that starts inside a collider does not hit that collider.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vec3 origin, Vec3 direction, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hit on the segment from start to end.
    static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vec3 start, Vec3 end, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest collider a ball of `radius` meets as its centre moves from origin along direction,
    // within maxDistance: hit.distance is how far the centre got, hit.point where the ball touched
    // and hit.normal points out of the collider there. A collider the ball starts in is not hit.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The colliders touching or inside the sphere, in no particular order.
    static std::vector<Collider*> OverlapSphere(
        Vec3 center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vec3 center, float radius, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer-collision matrix: colliders on ignored layer pairs neither touch nor report triggers.
    // Casts are not affected (they use their mask).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Every layer collides with every other again.
    static void ResetLayerCollisions();

    // Pushes Transform changes of colliders and bodies into the world now instead of at the next
    // step, so that casts made in the same frame see them.
    static void SyncTransforms();
};

}  // namespace eng
