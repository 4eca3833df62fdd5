// The arm a follow camera hangs on: how far back along its line from the point it looks at it may
// stand. A ball the size of the camera's near plane is swept out along the line; something solid in
// the way brings the camera in front of it at once, and once clear it eases back out, so a wall
// sliding past does not make the view jump to and fro. Thin things may come between; the camera only
// keeps from coming to rest inside one.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace kits {

struct CameraBoom {
    float radius = 0.35f;                                 // the ball swept out from the pivot
    float minDistance = 0.8f;                             // never closer than this to the pivot
    float easeOut = 3.f;                                  // how fast a freed camera goes back out (1/s)
    int layers = ~(1 << eng::LayerMask::kIgnoreRaycast);  // what it may not pass through (walls, the ground)
    // What it may pass but not stop inside: thin things (lamp posts, trees, people, robots) that
    // would make the view jump if each one passing between brought it in.
    int insideLayers = 0;

    // The distance to stand at this frame for a line from `pivot` along the unit `back`, wanting
    // `wanted`; `snap` places it at once (a new level, a teleport).
    float Reach(eng::Vec3 pivot, eng::Vec3 back, float wanted, float dt, bool snap);
    // Where to stand this frame, wanting `wanted`, on the line from `pivot` (Reach along it); a
    // wanted place on the pivot itself is taken as it is.
    eng::Vec3 Place(eng::Vec3 pivot, eng::Vec3 wanted, float dt, bool snap);

    float distance() const { return current_; }
    // True while something solid keeps the camera closer than it wants.
    bool pulledIn() const { return pulledIn_; }

  private:
    float current_ = -1.f;
    bool pulledIn_ = false;
};

}  // namespace kits
