#include "engine/physics/SegmentCast.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace eng {

namespace {

// Bullet's convex cast stops advancing once the ray's point is this close to the shape: a segment
// that starts nearer than that is reported at its very start, which the queries take for inside.
constexpr btScalar kStartGap = 0.001f;
// An axis the segment does not move along: its slab is either always or never crossed.
constexpr btScalar kStill = 1e-12f;
constexpr btScalar kFar = 1e30f;

btScalar Sign(btScalar v) {
    return v < 0.f ? -1.f : 1.f;
}

// The entry of p + t d, t in [0, limit], into the box of half extents `half` about the origin, with
// the axis of the face it comes through; false when it misses or starts inside.
bool EntersBox(const btVector3& p, const btVector3& d, const btVector3& half, btScalar limit, btScalar& t,
               int& axis) {
    btScalar tNear = 0.f, tFar = limit;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kStill) {
            if (std::abs(p[i]) > half[i]) return false;
            continue;
        }
        const btScalar inv = 1.f / d[i];
        btScalar t0 = (-half[i] - p[i]) * inv, t1 = (half[i] - p[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    t = tNear;
    return axis >= 0;
}

// Where the line o + t v first comes within r of the origin of the plane or space it lies in (n of
// 2 or 3 coordinates), found from its closest approach so that a grazing line keeps its precision.
bool EntersBall(const double* o, const double* v, int n, double r, double& t) {
    double vv = 0.0, ov = 0.0;
    for (int i = 0; i < n; ++i) {
        vv += v[i] * v[i];
        ov += o[i] * v[i];
    }
    if (vv < 1e-24) return false;
    const double closest = -ov / vv;
    double miss2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double q = o[i] + v[i] * closest;
        miss2 += q * q;
    }
    const double h2 = r * r - miss2;
    if (h2 <= 0.0) return false;
    t = closest - std::sqrt(h2 / vv);
    return true;
}

// The entry into the rounded box, the start known to be outside it.
bool EntersRoundedBox(const btVector3& p, const btVector3& d, const btVector3& inner, btScalar r, btScalar& t,
                      btVector3& normal) {
    const btVector3 outer = inner + btVector3(r, r, r);
    int axis = -1;
    btScalar tOuter = 0.f;
    if (!EntersBox(p, d, outer, 1.f, tOuter, axis)) {
        // Missing the box around it misses it; starting inside that box, in a rounded corner's
        // pocket, still may meet it.
        bool pocket =
            std::abs(p.x()) <= outer.x() && std::abs(p.y()) <= outer.y() && std::abs(p.z()) <= outer.z();
        if (!pocket) return false;
    } else {
        const btVector3 q = p + d * tOuter;
        const int b = (axis + 1) % 3, c = (axis + 2) % 3;
        if (std::abs(q[b]) <= inner[b] && std::abs(q[c]) <= inner[c]) {
            // Through the flat of a face: most casts end here.
            t = tOuter;
            normal.setZero();
            normal[axis] = Sign(q[axis]);
            return true;
        }
    }

    // Near an edge or a corner: the rounded box is the union of the three boxes grown along one axis,
    // the twelve edge cylinders and the eight corner spheres; the segment enters it where it enters the
    // first of them.
    btScalar best = kFar;
    for (int k = 0; k < 3; ++k) {
        btVector3 half = inner;
        half[k] += r;
        btScalar tk;
        int ak;
        if (EntersBox(p, d, half, 1.f, tk, ak) && tk < best) {
            best = tk;
            normal.setZero();
            normal[ak] = Sign((p + d * tk)[ak]);
        }
    }
    if (r > 0.f) {
        // Edges: the cylinder about each edge, within the edge's length.
        for (int a = 0; a < 3; ++a) {
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            for (int side = 0; side < 4; ++side) {
                const double o[2] = {double(p[b]) - ((side & 1) ? 1.0 : -1.0) * inner[b],
                                     double(p[c]) - ((side & 2) ? 1.0 : -1.0) * inner[c]};
                const double v[2] = {d[b], d[c]};
                double tk;
                if (!EntersBall(o, v, 2, r, tk) || tk < 0.0 || tk >= best || tk > 1.0) continue;
                if (std::abs(p[a] + d[a] * tk) > inner[a]) continue;
                best = static_cast<btScalar>(tk);
                normal.setZero();
                normal[b] = static_cast<btScalar>((o[0] + v[0] * tk) / r);
                normal[c] = static_cast<btScalar>((o[1] + v[1] * tk) / r);
            }
        }
        // Corners: the ball about each.
        for (int corner = 0; corner < 8; ++corner) {
            double o[3], v[3];
            for (int i = 0; i < 3; ++i) {
                o[i] = double(p[i]) - ((corner >> i) & 1 ? 1.0 : -1.0) * inner[i];
                v[i] = d[i];
            }
            double tk;
            if (!EntersBall(o, v, 3, r, tk) || tk < 0.0 || tk >= best || tk > 1.0) continue;
            best = static_cast<btScalar>(tk);
            normal.setValue(static_cast<btScalar>((o[0] + v[0] * tk) / r),
                            static_cast<btScalar>((o[1] + v[1] * tk) / r),
                            static_cast<btScalar>((o[2] + v[2] * tk) / r));
        }
    }
    if (best > 1.f) return false;
    t = best;
    return true;
}

}  // namespace

bool SegmentEntersRoundedBox(const btVector3& p, const btVector3& d, const btVector3& inner,
                             btScalar rounding, btScalar& t, btVector3& normal) {
    const btScalar r = std::max(rounding, btScalar(0.f));
    // Inside, or too close to tell from inside.
    const btVector3 excess(std::max(std::abs(p.x()) - inner.x(), btScalar(0.f)),
                           std::max(std::abs(p.y()) - inner.y(), btScalar(0.f)),
                           std::max(std::abs(p.z()) - inner.z(), btScalar(0.f)));
    if (excess.length() - r <= kStartGap) return false;
    if (EntersRoundedBox(p, d, inner, r, t, normal)) return true;
    // Passing within that distance of it is touching it for Bullet too.
    return EntersRoundedBox(p, d, inner, r + kStartGap, t, normal);
}

namespace {

// One cast's walk of the broadphase trees: a node is opened only when the segment enters its box
// before the nearest hit so far, and of two children the nearer is opened first.
class TreeWalk {
  public:
    TreeWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback,
             btScalar radius = 0.f)
        : from_(from), delta_(to - from), radius_(radius), callback_(callback) {
        fromTrans_.setIdentity();
        fromTrans_.setOrigin(from);
        toTrans_.setIdentity();
        toTrans_.setOrigin(to);
        for (int i = 0; i < 3; ++i) {
            negative_[i] = delta_[i] < 0.f;
            inverse_[i] = std::abs(delta_[i]) < kStill ? (negative_[i] ? -kFar : kFar) : 1.f / delta_[i];
        }
#if defined(__SSE2__)
        radius4_ = _mm_setr_ps(radius_, radius_, radius_, 0.f);
        from4_ = _mm_setr_ps(from_.x(), from_.y(), from_.z(), 0.f);
        inverse4_ = _mm_setr_ps(inverse_.x(), inverse_.y(), inverse_.z(), 0.f);
        negative4_ = _mm_castsi128_ps(
            _mm_setr_epi32(negative_[0] ? -1 : 0, negative_[1] ? -1 : 0, negative_[2] ? -1 : 0, 0));
#endif
    }

    void Walk(const btDbvtNode* root) {
        btScalar t;
        if (!root || !Enters(root->volume, t)) return;
        static thread_local std::vector<std::pair<const btDbvtNode*, btScalar>> stack;
        stack.clear();
        stack.emplace_back(root, t);
        while (!stack.empty()) {
            const auto [node, entry] = stack.back();
            stack.pop_back();
            if (entry > callback_.m_closestHitFraction) continue;  // something nearer was found since
            if (node->isleaf()) {
                Leaf(node);
                continue;
            }
            btScalar t0, t1;
            const bool in0 = Enters(node->childs[0]->volume, t0);
            const bool in1 = Enters(node->childs[1]->volume, t1);
            if (in0 && in1) {
                const bool firstNearer = t0 <= t1;
                stack.emplace_back(node->childs[firstNearer ? 1 : 0], firstNearer ? t1 : t0);
                stack.emplace_back(node->childs[firstNearer ? 0 : 1], firstNearer ? t0 : t1);
            } else if (in0) {
                stack.emplace_back(node->childs[0], t0);
            } else if (in1) {
                stack.emplace_back(node->childs[1], t1);
            }
        }
    }

  private:
    // Where the segment enters the box, as a fraction, if before the nearest hit so far: the slabs
    // of the three axes at once, each axis taking the side it meets first.
    bool Enters(const btDbvtVolume& v, btScalar& t) const {
#if defined(__SSE2__)
        // A ball meets the box when its centre meets the box grown by its radius.
        const __m128 lo = _mm_sub_ps(_mm_loadu_ps(&v.Mins()[0]), radius4_);
        const __m128 hi = _mm_add_ps(_mm_loadu_ps(&v.Maxs()[0]), radius4_);
        const __m128 nearSide = _mm_or_ps(_mm_and_ps(negative4_, hi), _mm_andnot_ps(negative4_, lo));
        const __m128 farSide = _mm_or_ps(_mm_and_ps(negative4_, lo), _mm_andnot_ps(negative4_, hi));
        const __m128 tn = _mm_mul_ps(_mm_sub_ps(nearSide, from4_), inverse4_);
        const __m128 tf = _mm_mul_ps(_mm_sub_ps(farSide, from4_), inverse4_);
        // Over x, y and z only: the fourth lane is padding.
        const __m128 tnYzx = _mm_shuffle_ps(tn, tn, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 tnZxy = _mm_shuffle_ps(tn, tn, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 tfYzx = _mm_shuffle_ps(tf, tf, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 tfZxy = _mm_shuffle_ps(tf, tf, _MM_SHUFFLE(3, 1, 0, 2));
        const btScalar tNear =
            std::max(btScalar(0.f), _mm_cvtss_f32(_mm_max_ps(_mm_max_ps(tn, tnYzx), tnZxy)));
        const btScalar tFar =
            std::min(callback_.m_closestHitFraction, _mm_cvtss_f32(_mm_min_ps(_mm_min_ps(tf, tfYzx), tfZxy)));
#else
        btScalar tNear = 0.f, tFar = callback_.m_closestHitFraction;
        for (int i = 0; i < 3; ++i) {
            const btScalar lo = v.Mins()[i] - radius_, hi = v.Maxs()[i] + radius_;
            const btScalar nearSide = negative_[i] ? hi : lo;
            const btScalar farSide = negative_[i] ? lo : hi;
            tNear = std::max(tNear, (nearSide - from_[i]) * inverse_[i]);
            tFar = std::min(tFar, (farSide - from_[i]) * inverse_[i]);
        }
#endif
        t = tNear;
        return tNear <= tFar;
    }

    void Leaf(const btDbvtNode* leaf) {
        if (callback_.m_closestHitFraction <= 0.f) return;
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!callback_.needsCollision(object->getBroadphaseHandle())) return;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            if (radius_ > 0.f)
                SweepBall(object, shape);
            else
                btCollisionWorld::rayTestSingle(fromTrans_, toTrans_, object, shape,
                                                object->getWorldTransform(), callback_);
            return;
        }
        const auto* box = static_cast<const btBoxShape*>(shape);
        const btTransform& pose = object->getWorldTransform();
        const btVector3 p = pose.invXform(from_);
        const btVector3 d = delta_ * pose.getBasis();  // the segment's run in the box's axes
        btScalar t;
        btVector3 normal;
        if (!SegmentEntersRoundedBox(p, d, box->getImplicitShapeDimensions(), box->getMargin() + radius_, t,
                                     normal))
            return;
        if (!(t < callback_.m_closestHitFraction)) return;
        btCollisionWorld::LocalRayResult result(object, nullptr, pose.getBasis() * normal, t);
        callback_.addSingleResult(result, true);
    }

    // Bullet's convex sweep of the ball against one object, its results handed on as a ray's.
    void SweepBall(const btCollisionObject* object, const btCollisionShape* shape) {
        struct Forward : btCollisionWorld::ConvexResultCallback {
            btCollisionWorld::RayResultCallback& ray;
            explicit Forward(btCollisionWorld::RayResultCallback& r) : ray(r) {
                m_closestHitFraction = r.m_closestHitFraction;
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& c,
                                     bool normalInWorldSpace) override {
                // A sweep that starts touching reports fraction 0: inside, as for a ray.
                if (c.m_hitFraction <= 0.f) return m_closestHitFraction;
                btVector3 normal =
                    normalInWorldSpace
                        ? c.m_hitNormalLocal
                        : c.m_hitCollisionObject->getWorldTransform().getBasis() * c.m_hitNormalLocal;
                btCollisionWorld::LocalRayResult r(c.m_hitCollisionObject, c.m_localShapeInfo, normal,
                                                   c.m_hitFraction);
                ray.addSingleResult(r, true);
                m_closestHitFraction = ray.m_closestHitFraction;
                return m_closestHitFraction;
            }
        };
        btSphereShape ball(radius_);
        Forward forward(callback_);
        btCollisionWorld::objectQuerySingle(&ball, fromTrans_, toTrans_,
                                            const_cast<btCollisionObject*>(object), shape,
                                            object->getWorldTransform(), forward, 0.f);
    }

    btVector3 from_, delta_, inverse_;
    btScalar radius_;
    bool negative_[3];
#if defined(__SSE2__)
    __m128 from4_, inverse4_, negative4_, radius4_;
#endif
    btTransform fromTrans_, toTrans_;
    btCollisionWorld::RayResultCallback& callback_;
};

}  // namespace

namespace {

btScalar HalfArea(const btDbvtVolume& v) {
    const btVector3 e = v.Lengths();
    return e.x() * e.y() + e.y() * e.z() + e.z() * e.x();
}

// Links a tree's leaves anew under its own inner nodes, each split where the boxes of its two halves
// have the least area for the leaves they hold: what a segment crossing the tree pays for.
class AreaSplitBuild {
  public:
    explicit AreaSplitBuild(btDbvt& tree) : tree_(tree) {}

    void Run() {
        leaves_.clear();
        spare_.clear();
        if (tree_.m_root) Collect(tree_.m_root);
        if (leaves_.size() < 3) return;
        tree_.m_root = Build(0, leaves_.size(), nullptr);
    }

  private:
    void Collect(btDbvtNode* n) {
        if (n->isleaf()) {
            leaves_.push_back(n);
            return;
        }
        spare_.push_back(n);
        Collect(n->childs[0]);
        Collect(n->childs[1]);
    }

    // The leaves' centres fall into kBins slices along each axis; the cut goes between two slices,
    // where the boxes of the two sides cost least. Linear in the leaves at each level, so a crowd's
    // thousand leaves rebuild in well under a millisecond.
    static constexpr int kBins = 12;

    btDbvtNode* Build(size_t b, size_t e, btDbvtNode* parent) {
        if (e - b == 1) {
            leaves_[b]->parent = parent;
            return leaves_[b];
        }
        btVector3 lo = leaves_[b]->volume.Center(), hi = lo;
        for (size_t i = b + 1; i < e; ++i) {
            lo.setMin(leaves_[i]->volume.Center());
            hi.setMax(leaves_[i]->volume.Center());
        }
        int bestAxis = -1, bestPlane = 0;
        btScalar bestCost = std::numeric_limits<btScalar>::max();
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar extent = hi[axis] - lo[axis];
            if (!(extent > 0.f)) continue;
            btDbvtVolume box[kBins];
            int count[kBins] = {};
            for (size_t i = b; i < e; ++i) {
                const int k = Bin(leaves_[i]->volume.Center()[axis], lo[axis], extent);
                if (count[k]++ == 0)
                    box[k] = leaves_[i]->volume;
                else
                    Merge(box[k], leaves_[i]->volume, box[k]);
            }
            // The cost of each cut from the right, then sweeping from the left.
            btScalar right[kBins] = {};
            btDbvtVolume acc;
            int n = 0;
            auto take = [&](int k) {  // bin k into the running box and count
                if (count[k] == 0) return;
                if (n == 0)
                    acc = box[k];
                else
                    Merge(acc, box[k], acc);
                n += count[k];
            };
            for (int k = kBins - 1; k > 0; --k) {
                take(k);
                right[k] = n > 0 ? HalfArea(acc) * btScalar(n) : 0.f;
            }
            n = 0;
            for (int k = 0; k < kBins - 1; ++k) {
                take(k);
                if (n == 0 || n == static_cast<int>(e - b)) continue;
                const btScalar cost = HalfArea(acc) * btScalar(n) + right[k + 1];
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = axis;
                    bestPlane = k;
                }
            }
        }
        size_t cut = b + (e - b) / 2;
        if (bestAxis >= 0) {
            const btScalar from = lo[bestAxis], extent = hi[bestAxis] - lo[bestAxis];
            const auto mid =
                std::partition(leaves_.begin() + static_cast<std::ptrdiff_t>(b),
                               leaves_.begin() + static_cast<std::ptrdiff_t>(e), [&](const btDbvtNode* n) {
                                   return Bin(n->volume.Center()[bestAxis], from, extent) <= bestPlane;
                               });
            cut = static_cast<size_t>(mid - leaves_.begin());
        }
        // Every centre in one place: any even split will do.
        if (cut == b || cut == e) cut = b + (e - b) / 2;
        btDbvtNode* node = spare_.back();
        spare_.pop_back();
        node->parent = parent;
        node->childs[0] = Build(b, cut, node);
        node->childs[1] = Build(cut, e, node);
        Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
        return node;
    }

    static int Bin(btScalar at, btScalar from, btScalar extent) {
        return std::clamp(static_cast<int>((at - from) / extent * kBins), 0, kBins - 1);
    }

    btDbvt& tree_;
    std::vector<btDbvtNode*> leaves_, spare_;
};

}  // namespace

void FitSceneryTreeForCasts(btDbvtBroadphase& broadphase, SceneryTreeFit& fit) {
    const int leaves = broadphase.m_sets[btDbvtBroadphase::FIXED_SET].m_leaves;
    fit.base = std::min(fit.base, leaves);
    // Bullet marks a batch of boxes settling into the fixed set by setting m_fixedleft, then
    // re-inserts a few of its leaves each step while it counts down: an order of insertion that
    // leaves long casts opening most of the tree. Once enough boxes have come in since the last
    // rebuild (a level's scenery, not a car stopping at a crossing) the set is rebuilt instead.
    if (broadphase.m_fixedleft == 0) return;
    broadphase.m_fixedleft = 0;
    if (leaves - fit.base < std::max(16, leaves / 8)) return;
    AreaSplitBuild(broadphase.m_sets[btDbvtBroadphase::FIXED_SET]).Run();
    fit.base = leaves;
    ++fit.rebuilds;
}

void CastSegmentThroughWorld(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                             btCollisionWorld::RayResultCallback& callback) {
    const auto* broadphase = dynamic_cast<const btDbvtBroadphase*>(world.getBroadphase());
    if (!broadphase) {
        world.rayTest(from, to, callback);
        return;
    }
    TreeWalk walk(from, to, callback);
    // The scenery first: what stops most casts, so the moving set is walked only up to it.
    walk.Walk(broadphase->m_sets[btDbvtBroadphase::FIXED_SET].m_root);
    walk.Walk(broadphase->m_sets[btDbvtBroadphase::DYNAMIC_SET].m_root);
}

void CastSphereThroughWorld(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                            btScalar radius, btCollisionWorld::RayResultCallback& callback) {
    const auto* broadphase = dynamic_cast<const btDbvtBroadphase*>(world.getBroadphase());
    if (!broadphase) return;
    TreeWalk walk(from, to, callback, std::max(radius, btScalar(0.f)));
    walk.Walk(broadphase->m_sets[btDbvtBroadphase::FIXED_SET].m_root);
    walk.Walk(broadphase->m_sets[btDbvtBroadphase::DYNAMIC_SET].m_root);
}

}  // namespace eng
