#include "engine/anim/CameraCulling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"

namespace eng {

void SetPicturesDrawn(bool drawn) {
    detail::picturesDrawn = drawn;
}

bool PicturesDrawn() {
    return detail::picturesDrawn;
}

bool detail::SeenWhileDrawn(const Transform& t, float radius, float maxDistance) {
    return Camera::allCameras().empty() || SeenByACamera(t.position(), radius, maxDistance);
}

bool SeenByACamera(Vec3 at, float radius, float maxDistance) {
    const std::vector<Camera*>& cameras = Camera::allCameras();
    if (cameras.empty()) return true;          // nothing to judge by: pose as always
    if (!detail::picturesDrawn) return false;  // views that nobody looks at
    for (const Camera* cam : cameras) {
        if (cam->orthographic) return true;
        const Transform& view = cam->transform();
        const Vec3 rel = at - view.position();
        const Quat turn = view.rotation();
        const float z = glm::dot(rel, turn * Vec3(0, 0, 1));
        if (z < cam->nearClipPlane + radius) {
            if (z >= -radius) return true;  // around the camera itself
            continue;
        }
        if (z > std::min(cam->farClipPlane, maxDistance) + radius) continue;
        // Inside the view's pyramid grown by the sphere's radius on each side.
        const float halfHeight = z * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        if (std::abs(glm::dot(rel, turn * Vec3(0, 1, 0))) <= halfHeight + radius &&
            std::abs(glm::dot(rel, turn * Vec3(1, 0, 0))) <= halfHeight * cam->aspect() + radius)
            return true;
    }
    return false;
}

}  // namespace eng
