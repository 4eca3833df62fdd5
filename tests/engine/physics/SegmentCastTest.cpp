// The scene queries' own segment cast against Bullet's: the same object hit at the same place, over
// a single rounded box and over a world of boxes, balls and capsules, static and moving.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/SegmentCast.h"

namespace {

using eng::CastSegmentThroughWorld;
using eng::SegmentEntersRoundedBox;

// Bullet's own answer for one box: its GJK cast, as the queries configure it.
struct GjkAnswer {
    bool hit = false;
    btScalar t = 1.f;
    btVector3 normal{0.f, 0.f, 0.f};
};

GjkAnswer BulletCast(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform a, b;
    a.setIdentity();
    a.setOrigin(from);
    b.setIdentity();
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&object), object.getCollisionShape(),
                                    object.getWorldTransform(), cb);
    GjkAnswer out;
    // The queries take a hit at the very start for a segment that starts inside.
    out.hit = cb.hasHit() && cb.m_closestHitFraction > 1e-6f;
    out.t = cb.m_closestHitFraction;
    out.normal = cb.m_hitNormalWorld;
    return out;
}

// The exact geometry, in doubles: how far p + t d lies outside the rounded box. Along a line that
// distance is convex, so its least value and the first place it drops to a level are found by search.
struct Exact {
    btVector3 p, d, inner;
    double r;

    double Outside(double t) const {
        double e2 = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double e = std::max(0.0, std::abs(double(p[i]) + double(d[i]) * t) - inner[i]);
            e2 += e * e;
        }
        return std::sqrt(e2) - r;
    }
    double Closest() const {
        double lo = 0.0, hi = 1.0;
        for (int i = 0; i < 200; ++i) {
            const double a = lo + (hi - lo) / 3.0, b = hi - (hi - lo) / 3.0;
            if (Outside(a) <= Outside(b))
                hi = b;
            else
                lo = a;
        }
        return lo;
    }
    // The first t at which the segment comes within `level` of it (the closest point when it never does).
    double FirstWithin(double level) const {
        double lo = 0.0, hi = Closest();
        if (Outside(hi) > level) return hi;
        for (int i = 0; i < 100; ++i) {
            const double mid = (lo + hi) / 2.0;
            if (Outside(mid) > level)
                lo = mid;
            else
                hi = mid;
        }
        return hi;
    }
};

// The queries' rule: a segment that starts inside a shape does not hit it.
struct Nearest : btCollisionWorld::ClosestRayResultCallback {
    Nearest(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};
struct Every : btCollisionWorld::AllHitsRayResultCallback {
    Every(const btVector3& from, const btVector3& to) : AllHitsRayResultCallback(from, to) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

btVector3 RandomIn(std::mt19937& rng, btScalar lo, btScalar hi) {
    std::uniform_real_distribution<btScalar> u(lo, hi);
    return {u(rng), u(rng), u(rng)};
}

btQuaternion RandomTurn(std::mt19937& rng) {
    std::normal_distribution<btScalar> n(0.f, 1.f);
    btQuaternion q(n(rng), n(rng), n(rng), n(rng));
    return q.normalized();
}

// Boxes of every proportion, turned any way, with the margin the world gives them; segments from
// around each aimed at points on, near and inside it, some lying along its faces and edges.
TEST(SegmentCast, ARoundedBoxIsMetWhereBulletsConvexCastMeetsIt) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<btScalar> u(0.f, 1.f);
    int cases = 0, hits = 0, disagreements = 0, offSurface = 0, edges = 0;
    for (int box = 0; box < 60; ++box) {
        const btVector3 half =
            RandomIn(rng, 0.f, 1.f) * RandomIn(rng, 0.02f, 30.f) + btVector3(0.01f, 0.01f, 0.01f);
        btBoxShape shape(half);
        shape.setMargin(std::min(btScalar(0.04f), half[half.minAxis()] * 0.25f));  // as the world sets it
        btCollisionObject object;
        object.setCollisionShape(&shape);
        object.setWorldTransform(btTransform(box % 3 == 0 ? btQuaternion::getIdentity() : RandomTurn(rng),
                                             RandomIn(rng, -50.f, 50.f)));
        const btTransform& pose = object.getWorldTransform();
        for (int ray = 0; ray < 400; ++ray) {
            const btScalar reach = half.length() * (1.f + 4.f * u(rng)) + 0.5f;
            btVector3 aim = half * RandomIn(rng, -1.3f, 1.3f);
            if (ray % 4 == 0) aim[ray % 3] = (u(rng) < 0.5f ? -1.f : 1.f) * half[ray % 3];  // on a face
            btVector3 dir = RandomIn(rng, -1.f, 1.f);
            if (ray % 7 == 0) dir[ray % 3] = 0.f;  // along a face
            if (dir.length2() < 1e-6f) continue;
            dir.normalize();
            const btVector3 from = pose(aim - dir * reach), to = pose(aim + dir * reach * u(rng) * 2.f);
            ++cases;
            const btVector3 pl = pose.invXform(from), dl = (to - from) * pose.getBasis();
            btScalar t;
            btVector3 normal;
            const bool got = SegmentEntersRoundedBox(pl, dl, shape.getImplicitShapeDimensions(),
                                                     shape.getMargin(), t, normal);
            // Against the exact shape: a hit where the segment comes within a millimetre of it (on
            // it, when it goes in), none where it stays clear or starts that close.
            const Exact exact{pl, dl, shape.getImplicitShapeDimensions(), shape.getMargin()};
            const double len = (to - from).length(), tol = 1e-4 + 1e-6 * len;
            const double closest = exact.Outside(exact.Closest());
            if (exact.Outside(0.0) <= 1e-3 - tol || closest > 1e-3 + tol) {
                EXPECT_FALSE(got) << "box " << box << " ray " << ray;
            } else if (closest < -tol) {
                ASSERT_TRUE(got) << "box " << box << " ray " << ray;
                EXPECT_NEAR(t * len, exact.FirstWithin(0.0) * len, 1e-3) << "box " << box << " ray " << ray;
                EXPECT_NEAR(exact.Outside(t), 0.0, 1e-3) << "box " << box << " ray " << ray;
            }
            if (got) {
                const btVector3 n = pose.getBasis() * normal;
                EXPECT_NEAR(n.length(), 1.f, 1e-3f);
                EXPECT_LT(n.dot(to - from), 0.f) << "box " << box << " ray " << ray;
            }

            // Against Bullet's convex cast, itself a few millimetres off on long segments (the gap
            // across the surface is what tells a hit in the wrong place) and now and then missing a
            // thin box or taking a graze for a hit.
            const GjkAnswer want = BulletCast(object, from, to);
            if (got != want.hit) {
                ++disagreements;
                continue;
            }
            if (!got || ray % 28 == 0) continue;  // along a face either may stop anywhere near it
            ++hits;
            const btVector3 n = pose.getBasis() * normal;
            if (std::abs((t - want.t) * (to - from).dot(n)) > 2e-3f + 1e-4f * len) ++offSurface;
            if (n.dot(want.normal.normalized()) < 0.999f) ++edges;
        }
    }
    EXPECT_GT(hits, cases / 2);
    EXPECT_LE(disagreements, cases / 1000) << "of " << cases;
    EXPECT_LE(offSurface, hits / 1000) << "of " << hits;
    EXPECT_LE(edges, hits / 200) << "normals more than 2.5 degrees apart, of " << hits;
}

// A world like a street: a ground, blocks, a ball, capsules, a moving body of two boxes, casts of
// every length in every direction, for the nearest hit and for all of them.
TEST(SegmentCast, AWorldGivesTheHitsBulletsRayTestGives) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    std::mt19937 rng(7);
    std::uniform_real_distribution<btScalar> u(0.f, 1.f);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto add = [&](std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(pose);
        // Scenery as the game's world has it: static and never re-boxed, so it settles in the fixed set.
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
    };
    add(std::make_unique<btBoxShape>(btVector3(200.f, 0.5f, 200.f)),
        btTransform(btQuaternion::getIdentity(), btVector3(0.f, -0.5f, 0.f)));
    for (int i = 0; i < 120; ++i) {
        const btVector3 half = RandomIn(rng, 1.f, 12.f);
        btVector3 at = RandomIn(rng, -180.f, 180.f);
        at.setY(half.y());
        add(std::make_unique<btBoxShape>(half),
            btTransform(btQuaternion(btVector3(0, 1, 0), u(rng) * 6.f), at));
    }
    for (int i = 0; i < 30; ++i) {
        btVector3 at = RandomIn(rng, -150.f, 150.f);
        at.setY(1.f);
        if (i % 2)
            add(std::make_unique<btSphereShape>(0.8f), btTransform(btQuaternion::getIdentity(), at));
        else
            add(std::make_unique<btCapsuleShape>(0.3f, 1.2f), btTransform(RandomTurn(rng), at));
    }
    auto compound = std::make_unique<btCompoundShape>();
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.f, 0.5f, 2.f)));
    compound->addChildShape(btTransform::getIdentity(), shapes.back().get());
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.8f, 0.4f, 1.f)));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.f, 0.9f, 0.f)),
                            shapes.back().get());
    add(std::move(compound), btTransform(btQuaternion::getIdentity(), btVector3(3.f, 1.f, 4.f)));
    // The body moves every step, so the moving set keeps it while the scenery settles in the fixed set.
    world.setForceUpdateAllAabbs(false);
    objects.back()->setCollisionFlags(0);
    objects.back()->setActivationState(DISABLE_DEACTIVATION);
    for (int i = 0; i < 4; ++i) {
        objects.back()->getWorldTransform().getOrigin() += btVector3(0.5f, 0.f, 0.25f);
        world.performDiscreteCollisionDetection();
    }
    ASSERT_EQ(broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves, 1);

    // Every object tested one by one, each box by the exact test: what the walk must find, bit for bit.
    auto oneByOne = [&](btCollisionWorld::RayResultCallback& cb, const btVector3& from, const btVector3& to) {
        btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
        a.setOrigin(from);
        b.setOrigin(to);
        for (const auto& o : objects) {
            if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
                btCollisionWorld::rayTestSingle(a, b, o.get(), o->getCollisionShape(), o->getWorldTransform(),
                                                cb);
                continue;
            }
            const auto* box = static_cast<const btBoxShape*>(o->getCollisionShape());
            const btTransform& pose = o->getWorldTransform();
            btScalar t;
            btVector3 n;
            if (SegmentEntersRoundedBox(pose.invXform(from), (to - from) * pose.getBasis(),
                                        box->getImplicitShapeDimensions(), box->getMargin(), t, n) &&
                t < cb.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult r(o.get(), nullptr, pose.getBasis() * n, t);
                cb.addSingleResult(r, true);
            }
        }
    };
    auto sorted = [](const btAlignedObjectArray<const btCollisionObject*>& in) {
        std::vector<const btCollisionObject*> out(static_cast<size_t>(in.size()));
        for (int i = 0; i < in.size(); ++i) out[static_cast<size_t>(i)] = in[i];
        std::sort(out.begin(), out.end());
        return out;
    };

    int nearest = 0, ties = 0, onBody = 0, all = 0, unlikeBullet = 0;
    for (int ray = 0; ray < 3000; ++ray) {
        btVector3 from = RandomIn(rng, -160.f, 160.f) * btVector3(1.f, 0.1f, 1.f) + btVector3(0.f, 3.f, 0.f);
        btVector3 dir = RandomIn(rng, -1.f, 1.f);
        if (ray % 5 == 0) dir = btVector3(0.f, -1.f, 0.f);  // a probe down
        if (ray % 10 == 1)
            dir = objects[static_cast<size_t>(ray) % objects.size()]->getWorldTransform().getOrigin() - from;
        if (ray % 10 == 3) {  // at the body from near it
            const btVector3 body = objects.back()->getWorldTransform().getOrigin();
            from = body + RandomIn(rng, -15.f, 15.f) * btVector3(1.f, 0.2f, 1.f) + btVector3(0.f, 1.f, 0.f);
            dir = body - from;
        }
        if (dir.length2() < 1e-6f) continue;
        const btVector3 to = from + dir.normalized() * (ray % 3 == 0 ? 2.f : 5.f + 300.f * u(rng));

        Nearest got(from, to), want(from, to), bullet(from, to);
        CastSegmentThroughWorld(world, from, to, got);
        oneByOne(want, from, to);
        world.rayTest(from, to, bullet);
        ASSERT_EQ(got.hasHit(), want.hasHit()) << "ray " << ray;
        if (want.hasHit()) {
            ++nearest;
            // Two entered at the very same place (blocks standing on the ground, seen from below
            // it) may come in either order.
            ties += got.m_collisionObject != want.m_collisionObject;
            EXPECT_EQ(got.m_closestHitFraction, want.m_closestHitFraction) << "ray " << ray;
            onBody += want.m_collisionObject == objects.back().get();
        }
        const btScalar across = std::abs((got.m_closestHitFraction - bullet.m_closestHitFraction) *
                                         (to - from).dot(got.m_hitNormalWorld));
        if (got.m_collisionObject != bullet.m_collisionObject ||
            across > 2e-3f + 1e-4f * (to - from).length())
            ++unlikeBullet;

        Every gotAll(from, to), wantAll(from, to);
        CastSegmentThroughWorld(world, from, to, gotAll);
        oneByOne(wantAll, from, to);
        EXPECT_EQ(sorted(gotAll.m_collisionObjects), sorted(wantAll.m_collisionObjects)) << "ray " << ray;
        all += wantAll.m_collisionObjects.size();
    }
    EXPECT_GT(nearest, 1100);
    EXPECT_GT(onBody, 100);
    EXPECT_LE(ties, 3);
    EXPECT_GT(all, nearest);
    EXPECT_LE(unlikeBullet, 3) << "nearest hits unlike Bullet's own ray test";
}

}  // namespace

namespace {

// The sum of the inner boxes' areas: what a segment crossing the tree pays for, on the whole.
btScalar InnerArea(const btDbvtNode* n) {
    if (n->isleaf()) return 0.f;
    const btVector3 e = n->volume.Lengths();
    return e.x() * e.y() + e.y() * e.z() + e.z() * e.x() + InnerArea(n->childs[0]) + InnerArea(n->childs[1]);
}

// Every leaf once, every child pointing back at its parent inside the parent's box.
void CheckTree(const btDbvtNode* n, const btDbvtNode* parent, std::vector<const btDbvtNode*>& leaves) {
    ASSERT_EQ(n->parent, parent);
    if (parent) {
        EXPECT_TRUE(parent->volume.Contain(n->volume));
    }
    if (n->isleaf()) {
        leaves.push_back(n);
        return;
    }
    CheckTree(n->childs[0], n, leaves);
    CheckTree(n->childs[1], n, leaves);
}

// A block of streets settled into the fixed set, and a box moving through it.
struct Street {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape block{btVector3(4.f, 6.f, 4.f)}, car{btVector3(1.f, 0.7f, 2.f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    Street() {
        world.setForceUpdateAllAabbs(false);
        std::mt19937 rng(3);
        for (int i = 0; i < 200; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&block);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), RandomIn(rng, -100.f, 100.f)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&car);
        o->setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
        for (int i = 0; i < 3; ++i) world.performDiscreteCollisionDetection();
    }
    // Drives the car a step along a street, as the world's step would; the pairs it then has.
    int Drive(int step) {
        objects.back()->getWorldTransform().setOrigin(btVector3(-100.f + 2.f * btScalar(step), 0.f, 10.f));
        world.performDiscreteCollisionDetection();
        return broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
    }
};

TEST(SegmentCast, SettledSceneryIsRebuiltOnceKeepingEveryLeafAndEveryPair) {
    Street rebuilt, kept;
    btDbvt& fixed = rebuilt.broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
    ASSERT_EQ(fixed.m_leaves, 200);
    ASSERT_NE(rebuilt.broadphase.m_fixedleft, 0) << "Bullet marks the batch that settled";
    std::vector<const btDbvtNode*> before, after;
    CheckTree(fixed.m_root, nullptr, before);
    const btScalar areaBefore = InnerArea(fixed.m_root);

    eng::SceneryTreeFit fit;
    eng::FitSceneryTreeForCasts(rebuilt.broadphase, fit);
    EXPECT_EQ(fit.rebuilds, 1);
    EXPECT_EQ(rebuilt.broadphase.m_fixedleft, 0);
    CheckTree(fixed.m_root, nullptr, after);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_LT(InnerArea(fixed.m_root), areaBefore * 0.8f);
    const btDbvtNode* root = fixed.m_root;
    eng::FitSceneryTreeForCasts(rebuilt.broadphase, fit);
    EXPECT_EQ(fixed.m_root, root) << "nothing settled since: nothing to do";

    // The broadphase still pairs the car with every block it passes, as without the rebuild.
    int pairs = 0;
    for (int step = 0; step < 100; ++step) {
        const int n = rebuilt.Drive(step);
        ASSERT_EQ(n, kept.Drive(step)) << "step " << step;
        pairs += n;
    }
    EXPECT_GT(pairs, 10);

    // One box settling in (the car parked) is not worth a rebuild.
    rebuilt.objects.back()->forceActivationState(ISLAND_SLEEPING);
    for (int i = 0; i < 3; ++i) rebuilt.world.performDiscreteCollisionDetection();
    ASSERT_EQ(fixed.m_leaves, 201);
    ASSERT_NE(rebuilt.broadphase.m_fixedleft, 0);
    eng::FitSceneryTreeForCasts(rebuilt.broadphase, fit);
    EXPECT_EQ(fit.rebuilds, 1);
    EXPECT_EQ(rebuilt.broadphase.m_fixedleft, 0);
}

}  // namespace
