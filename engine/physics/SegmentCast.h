// How the scene queries cast a segment through the Bullet world: the broadphase's two trees are
// walked nearest box first, so a cast for the nearest hit stops looking past the nearest hit found,
// and boxes are met exactly instead of by Bullet's iterative convex cast. Shared by the physics
// sources only.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

namespace eng {

// Feeds the callback what btCollisionWorld::rayTest would for the segment from..to: the same
// filter (needsCollision) and, for each collision object, the same hit within a millimetre,
// passed as a fraction of the segment with the normal in world space.
void CastSegmentThroughWorld(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                             btCollisionWorld::RayResultCallback& callback);

// The same walk for a ball of `radius` whose centre moves from..to: each object is reported where the
// ball first touches it (the fraction of the centre's run, the normal out of the object there).
// Boxes are met exactly; other shapes by Bullet's convex sweep. An object the ball starts in is
// not reported.
void CastSphereThroughWorld(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                            btScalar radius, btCollisionWorld::RayResultCallback& callback);

// How the broadphase's fixed set (the scenery) stood at its last rebuild for casts: the leaves it
// held then, lowered as leaves leave it, so what it holds beyond that came in since.
struct SceneryTreeFit {
    int base = 0;
    int rebuilds = 0;
};

// Rebuilds the fixed set for casts when a good share of it has settled in since the last rebuild;
// the world's casts call it before each.
void FitSceneryTreeForCasts(btDbvtBroadphase& broadphase, SceneryTreeFit& fit);

// Where the segment p + t * d, t in [0, 1], enters a box centred on the origin of half extents
// `inner` grown by `rounding` on every side (the edges and corners rounded by it): Bullet's view of
// a box shape with that margin. False when the segment misses it, or starts inside it or within a
// millimetre of it (Bullet's convex cast reports no hit there either). `normal` is the outward one.
bool SegmentEntersRoundedBox(const btVector3& p, const btVector3& d, const btVector3& inner,
                             btScalar rounding, btScalar& t, btVector3& normal);

}  // namespace eng
