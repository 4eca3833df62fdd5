#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {
int gScreenWidth = 1280;
int gScreenHeight = 720;
}  // namespace

void Camera::SetScreenSize(int width, int height) {
    gScreenWidth = width > 0 ? width : 1;
    gScreenHeight = height > 0 ? height : 1;
}
int Camera::screenWidth() {
    return gScreenWidth;
}
int Camera::screenHeight() {
    return gScreenHeight;
}

float Camera::pixelWidth() const {
    return std::max(1.f, rect.width * static_cast<float>(gScreenWidth));
}
float Camera::pixelHeight() const {
    return std::max(1.f, rect.height * static_cast<float>(gScreenHeight));
}
float Camera::aspect() const {
    return pixelWidth() / pixelHeight();
}

Mat4 Camera::worldToCameraMatrix() const {
    // The camera's pose without scale, inverted, then Z flipped: the scene looks along +Z, GL's
    // view space along -Z.
    const Transform& t = transform();
    Mat4 pose = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation() * viewShake);
    return glm::scale(Mat4(1.f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    // Near 0 and far 0 become 0.0001 and 0.0011, since equal planes would divide by zero in the
    // projection.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // With size 5 and a 16:9 viewport, h is 5 and w about 8.89.
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.f)), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.f);
    float distance = glm::dot(world - transform().position(), transform().forward());
    // Points behind the camera come out mirrored; callers tell them apart by a negative z.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, distance};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    // With rect x 0.5 and width 0.5 on a 1280 pixel screen, viewport x 0.5 gives 640 + 320 = 960.
    return {rect.x * static_cast<float>(gScreenWidth) + v.x * pixelWidth(),
            rect.y * static_cast<float>(gScreenHeight) + v.y * pixelHeight(), v.z};
}

Camera::Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Mat4 inv = glm::inverse(viewProjectionMatrix());
    Vec2 ndc = viewport * 2.f - Vec2(1.f);
    // Unprojecting one point on each clip plane also suits orthographic views, whose rays do not
    // meet at the camera.
    Vec4 nearP = inv * Vec4(ndc, -1.f, 1.f);
    Vec4 farP = inv * Vec4(ndc, 1.f, 1.f);
    Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    Ray r;
    r.origin = a;
    Vec3 d = b - a;
    r.direction = glm::length(d) > 1e-12f ? glm::normalize(d) : transform().forward();
    return r;
}

Camera::Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec2 v((screen.x - rect.x * static_cast<float>(gScreenWidth)) / pixelWidth(),
           (screen.y - rect.y * static_cast<float>(gScreenHeight)) / pixelHeight());
    return ViewportPointToRay(v);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Ray r = ScreenPointToRay(Vec2(screen));
    // Walk the ray until the point lies `screen.z` in front of the camera along its forward axis.
    Vec3 fwd = transform().forward();
    float along = glm::dot(r.direction, fwd);
    float startDepth = glm::dot(r.origin - transform().position(), fwd);
    if (std::abs(along) < 1e-6f) return r.origin;
    // The ray starts on the near plane, so that depth is taken off: z 8.3, start 0.3 and along 0.8
    // give 10 units.
    return r.GetPoint((screen.z - startDepth) / along);
}

const std::vector<Camera*>& Camera::allCameras() {
    return detail::Registry<Camera>::Items();
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::Top() {
    Camera* best = nullptr;
    // With >= the later of equal depths wins, which matches the last entry of RenderOrder().
    for (Camera* c : allCameras())
        if (!best || c->depth >= best->depth) best = c;
    return best;
}

std::vector<Camera*> Camera::RenderOrder() {
    // Sorts a copy, as main() and the ties rely on the registry's own order.
    std::vector<Camera*> out = allCameras();
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace eng
