// Whether any camera can see an animated object, for players that leave bones unposed where nobody
// sees them (`CullingMode::CullUpdateTransforms`).
#pragma once

#include "engine/core/Math.h"

namespace eng {

enum class CullingMode { AlwaysAnimate, CullUpdateTransforms };

// True when the sphere of `radius` around `at` is inside the view of an enabled camera and nearer
// than `maxDistance` (and the camera's far plane); also true with no camera at all or an
// orthographic one, where there is nothing to judge by.
bool SeenByACamera(Vec3 at, float radius, float maxDistance);

}  // namespace eng
