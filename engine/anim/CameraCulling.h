// Whether any camera can see an animated object, for players that leave bones unposed where nobody
// sees them (`CullingMode::CullUpdateTransforms`, `CullAllTransforms`).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace eng {

class Camera;

enum class CullingMode {
    AlwaysAnimate,
    // The bones (tracks below the animated object) rest while no camera sees it; the object's own
    // tracks, the active flags, time and events run as always.
    CullUpdateTransforms,
    // As CullUpdateTransforms, and the object's own position, rotation and scale tracks rest too:
    // for motion that only shows (a wheel's spin, a float's rocking).
    CullAllTransforms,
};

// True when the sphere of `radius` around `at` is inside the view of an enabled camera and nearer
// than `maxDistance` (and the camera's far plane), while pictures are drawn; also true with no
// camera at all or an orthographic one, where there is nothing to judge by. With cameras but no
// pictures drawn (a headless run, a benchmark) nothing is seen.
bool SeenByACamera(Vec3 at, float radius, float maxDistance);
// The same for the object `o`, whose world position is worked out only when it matters (below).

// Whether the cameras' views become pictures: the windowed front end sets it while it is open.
void SetPicturesDrawn(bool drawn);
bool PicturesDrawn();

namespace detail {
bool SeenWhileDrawn(const Transform& t, float radius, float maxDistance);
inline bool picturesDrawn = false;
inline bool AnyCamera() {
    return !Registry<Camera>::Items().empty();
}
}  // namespace detail

inline bool SeenByACamera(const GameObject& o, float radius, float maxDistance) {
    if (!detail::picturesDrawn) return !detail::AnyCamera();
    return detail::SeenWhileDrawn(o.transform(), radius, maxDistance);
}

}  // namespace eng
