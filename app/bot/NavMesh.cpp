#include "app/bot/NavMesh.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "content/services/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

#ifdef MECHSHIFT_HAS_RECAST
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>
#endif

namespace bot {

namespace {

using eng::Vec3;

// The city's layers the mesh stands on: ground, buildings, props (content/city/CityLayers.h).
constexpr int kStaticLayers = (1 << 8) | (1 << 9) | (1 << 10);
// What a player could ever walk to: the city, the fields round it, the north field and its worker.
constexpr float kMinX = -200.f, kMaxX = 200.f, kMinZ = -200.f, kMaxZ = 260.f;
constexpr float kCell = 0.5f, kCellHeight = 0.2f;
constexpr float kAgentHeight = 2.4f, kAgentRadius = 0.9f, kAgentClimb = 0.45f;
constexpr const char* kCacheFile = "nav.cache";
constexpr int kCacheEntries = 24;

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    uint64_t digest = 1469598103934665603ull;

    void Mix(float v) {
        // Rounded to a centimetre, so the same city in another run gives the same digest.
        const int64_t q = std::llround(v * 100.f);
        for (int i = 0; i < 8; ++i) {
            digest ^= static_cast<uint64_t>((q >> (i * 8)) & 0xff);
            digest *= 1099511628211ull;
        }
    }
    void AddBox(const eng::Mat4& m, Vec3 c, Vec3 half, bool walkable) {
        const int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            Vec3 l = c + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            Vec3 w = Vec3(m * eng::Vec4(l, 1.f));
            verts.insert(verts.end(), {w.x, w.y, w.z});
            Mix(w.x), Mix(w.y), Mix(w.z);
        }
        // Faces wound counter-clockwise seen from outside (Recast takes the upward ones as floors).
        static const int kFaces[12][3] = {{0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}, {0, 4, 5}, {0, 5, 1},
                                          {2, 3, 7}, {2, 7, 6}, {0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}};
        for (const auto& f : kFaces) {
            tris.insert(tris.end(), {base + f[0], base + f[2], base + f[1]});
            areas.push_back(walkable ? 1 : 0);
        }
    }
};

void Gather(const eng::GameObject* o, Geometry& g) {
    if (!o->activeInHierarchy()) return;
    if ((1 << o->layer) & kStaticLayers) {
        for (eng::Collider* c : o->GetComponents<eng::Collider>()) {
            if (!c->enabled() || c->isTrigger || c->attachedRigidbody()) continue;
            // The pond's water fails the level: never a floor.
            const bool walkable = o->name != "Water";
            if (auto* box = dynamic_cast<eng::BoxCollider*>(c)) {
                g.AddBox(o->transform().localToWorld(), c->center, box->size * 0.5f, walkable);
            } else {
                const eng::Bounds b = c->bounds();
                g.AddBox(eng::Mat4(1.f), b.center, b.extents, walkable);
            }
        }
    }
    for (const auto& ch : o->children()) Gather(ch.get(), g);
}

}  // namespace

#ifdef MECHSHIFT_HAS_RECAST

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    bool Adopt(unsigned char* data, int size) {
        mesh = dtAllocNavMesh();
        if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
            dtFree(data);
            return false;
        }
        query = dtAllocNavMeshQuery();
        return query && dtStatusSucceed(query->init(mesh, 8192));
    }
};

namespace {

// The solo-mesh recipe: rasterize, filter, regions, contours, polygons, detail, Detour data.
bool BuildData(const Geometry& g, unsigned char*& out, int& outSize) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = kCell;
    cfg.ch = kCellHeight;
    cfg.walkableSlopeAngle = 45.f;
    cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(kAgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    const float bmin[3] = {kMinX, -5.f, kMinZ}, bmax[3] = {kMaxX, 120.f, kMaxZ};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    const int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
    std::vector<unsigned char> areas(g.areas);
    // Only faces that point up are floors; a wall's side never is.
    std::vector<unsigned char> up(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, up.data());
    for (int i = 0; i < nt; ++i) areas[i] = areas[i] && up[i] ? RC_WALKABLE_AREA : RC_NULL_AREA;

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    bool ok = solid && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *solid,
                                   cfg.walkableClimb);
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        ok =
            rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
            rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    if (ok) {
        for (int i = 0; i < pmesh->npolys; ++i)
            if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = 1;
        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        p.walkableHeight = kAgentHeight;
        p.walkableRadius = kAgentRadius;
        p.walkableClimb = kAgentClimb;
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        ok = dtCreateNavMeshData(&p, &out, &outSize);
    }
    rcFreePolyMeshDetail(dmesh);
    rcFreePolyMesh(pmesh);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
    return ok;
}

std::string KeyOf(uint64_t digest) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "nav-%016llx", static_cast<unsigned long long>(digest));
    return buf;
}

}  // namespace

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(1);
}
NavMesh::~NavMesh() = default;

bool NavMesh::ready() const {
    return impl_->query != nullptr;
}

bool NavMesh::Build() {
    const auto t0 = std::chrono::steady_clock::now();
    impl_ = std::make_unique<Impl>();
    impl_->filter.setIncludeFlags(1);
    Geometry g;
    if (eng::Scene* scene = eng::SceneManager::Current())
        for (const auto& root : scene->roots()) Gather(root.get(), g);
    digest_ = g.digest;
    if (g.tris.empty()) return false;

    // A level seen before comes from the cache.
    const std::string key = KeyOf(digest_);
    std::vector<content::AssetCache::Entry> cached;
    if (!content::AssetCache::Directory().empty()) cached = content::AssetCache::Read(kCacheFile);
    for (const auto& e : cached) {
        if (e.key != key || e.data.empty()) continue;
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(e.data.size()), DT_ALLOC_PERM));
        std::memcpy(data, e.data.data(), e.data.size());
        if (impl_->Adopt(data, static_cast<int>(e.data.size()))) {
            fromCache_ = true;
            buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            return true;
        }
        impl_ = std::make_unique<Impl>();
        impl_->filter.setIncludeFlags(1);
    }

    unsigned char* data = nullptr;
    int size = 0;
    if (!BuildData(g, data, size)) {
        eng::Log::Warning("Autoplay: the navigation mesh could not be built");
        return false;
    }
    if (!content::AssetCache::Directory().empty()) {
        std::vector<content::AssetCache::EntryView> views;
        views.push_back({key, "detour", data, static_cast<size_t>(size)});
        for (const auto& e : cached)
            if (e.key != key && static_cast<int>(views.size()) < kCacheEntries)
                views.push_back({e.key, e.meta, e.data.data(), e.data.size()});
        content::AssetCache::Write(kCacheFile, views);
    }
    const bool ok = impl_->Adopt(data, size);
    buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return ok;
}

bool NavMesh::Nearest(Vec3 p, Vec3& out) const {
    if (!ready()) return false;
    const float ext[3] = {4.f, 6.f, 4.f};
    dtPolyRef ref = 0;
    float q[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, ext, &impl_->filter, &ref, q)) || !ref)
        return false;
    out = Vec3(q[0], q[1], q[2]);
    return true;
}

bool NavMesh::HeightAt(Vec3 p, float& y) const {
    Vec3 q;
    if (!Nearest(p, q)) return false;
    y = q.y;
    return true;
}

std::vector<Vec3> NavMesh::FindPath(Vec3 from, Vec3 to) const {
    std::vector<Vec3> out;
    if (!ready()) return out;
    const float ext[3] = {4.f, 8.f, 4.f};
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    dtNavMeshQuery* q = impl_->query;
    if (dtStatusFailed(q->findNearestPoly(&from.x, ext, &impl_->filter, &a, pa)) || !a) return out;
    if (dtStatusFailed(q->findNearestPoly(&to.x, ext, &impl_->filter, &b, pb)) || !b) {
        // A goal off the mesh (a beacon in a field's corner): the nearest point in a wider box.
        const float wide[3] = {20.f, 30.f, 20.f};
        if (dtStatusFailed(q->findNearestPoly(&to.x, wide, &impl_->filter, &b, pb)) || !b) return out;
    }
    constexpr int kMaxPolys = 1024;
    dtPolyRef polys[kMaxPolys];
    int n = 0;
    if (dtStatusFailed(q->findPath(a, b, pa, pb, &impl_->filter, polys, &n, kMaxPolys)) || n == 0) return out;
    float end[3] = {pb[0], pb[1], pb[2]};
    if (polys[n - 1] != b) q->closestPointOnPoly(polys[n - 1], pb, end, nullptr);
    constexpr int kMaxCorners = 256;
    float corners[kMaxCorners * 3];
    int nc = 0;
    if (dtStatusFailed(q->findStraightPath(pa, end, polys, n, corners, nullptr, nullptr, &nc, kMaxCorners)))
        return out;
    out.reserve(nc);
    for (int i = 0; i < nc; ++i) out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return out;
}

#else  // no Recast: straight lines over open ground

struct NavMesh::Impl {
    bool built = false;
};
NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
bool NavMesh::ready() const {
    return impl_->built;
}
bool NavMesh::Build() {
    Geometry g;
    if (eng::Scene* scene = eng::SceneManager::Current())
        for (const auto& root : scene->roots()) Gather(root.get(), g);
    digest_ = g.digest;
    impl_->built = !g.tris.empty();
    return impl_->built;
}
bool NavMesh::Nearest(Vec3 p, Vec3& out) const {
    out = p;
    return ready();
}
bool NavMesh::HeightAt(Vec3 p, float& y) const {
    y = p.y;
    return ready();
}
std::vector<Vec3> NavMesh::FindPath(Vec3 from, Vec3 to) const {
    if (!ready()) return {};
    return {from, to};
}

#endif

}  // namespace bot
