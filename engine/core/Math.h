// Math types shared by every layer: glm vectors and quaternions under short names, plus a colour.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline Quat Euler(float xDeg, float yDeg, float zDeg) {
    // Rotation order: Z, then X, then Y (applied right to left), so yaw is always about world up.
    Quat qy = glm::angleAxis(glm::radians(yDeg), Vec3(0, 1, 0));
    Quat qx = glm::angleAxis(glm::radians(xDeg), Vec3(1, 0, 0));
    Quat qz = glm::angleAxis(glm::radians(zDeg), Vec3(0, 0, 1));
    return qy * qx * qz;
}
inline Quat Euler(Vec3 deg) {
    return Euler(deg.x, deg.y, deg.z);
}
Vec3 EulerAngles(const Quat& q);  // degrees, each in [0, 360)
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

inline float Clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

}  // namespace eng
