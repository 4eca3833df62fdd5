// The walkable surface of the loaded level as a navigation mesh, made from its static colliders (the
// ground, buildings and props; nothing that moves) and kept in the asset cache under a digest of
// those boxes, so a level already seen loads it instead of building it again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace bot {

class NavMesh {
  public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh from the colliders of the current scene (or loads it from the cache); false
    // when there is nothing to stand on.
    bool Build();
    bool ready() const;
    // How the mesh came: built (with the time it took) or from the cache.
    bool fromCache() const { return fromCache_; }
    double buildSeconds() const { return buildSeconds_; }
    // A digest of the static boxes the mesh was made from.
    uint64_t digest() const { return digest_; }

    // The corners of the way from `from` to `to` along the mesh, `from`'s nearest point first and
    // the reachable point nearest `to` last; empty when either end is off the mesh.
    std::vector<eng::Vec3> FindPath(eng::Vec3 from, eng::Vec3 to) const;
    // The point of the mesh nearest `p` within a few metres, and whether there is one.
    bool Nearest(eng::Vec3 p, eng::Vec3& out) const;
    // The walkable surface's height below or near `p` (for beacons up on roofs); false off the mesh.
    bool HeightAt(eng::Vec3 p, float& y) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool fromCache_ = false;
    double buildSeconds_ = 0.0;
    uint64_t digest_ = 0;
};

}  // namespace bot
