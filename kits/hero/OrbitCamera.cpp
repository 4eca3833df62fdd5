#include "kits/hero/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace kits {

using eng::Vec3;

Vec3 OrbitCamera::pivot() const {
    eng::GameObject* t = target.get();
    Vec3 base = t ? t->transform().position() : transform().position();
    eng::Quat yaw = eng::Euler(0.f, angleX, 0.f);
    return base + Vec3(0.f, height, 0.f) + yaw * Vec3(sideOffset, 0.f, 0.f);
}

void OrbitCamera::Snap() {
    Place(true);
}

void OrbitCamera::SnapBehindTarget() {
    if (eng::GameObject* t = target.get()) {
        Vec3 f = t->transform().forward();
        if (std::abs(f.x) + std::abs(f.z) > 1e-4f) angleX = glm::degrees(std::atan2(f.x, f.z));
    }
    Snap();
}

void OrbitCamera::OnEnable() {
    if (target) Snap();
}

void OrbitCamera::Update() {
    float dt = eng::Time::deltaTime();
    angleX += eng::Input::GetAxis(horizontalAxis) * horizontalSpeed * dt;
    angleX = std::remainder(angleX, 360.f);
    // Pushing up looks up, which lowers the camera's downward pitch.
    float dy = eng::Input::GetAxis(verticalAxis) * verticalSpeed * dt;
    angleY += invertY ? dy : -dy;
    Place(followSharpness <= 0.f);
}

void OrbitCamera::Place(bool snap) {
    if (!target) return;
    // The game may set limits the wrong way round (or equal, to lock the pitch): the lower one wins.
    angleY = std::max(minAngleY, std::min(angleY, maxAngleY));
    eng::Quat rot = eng::Euler(angleY, angleX, 0.f);
    Vec3 from = pivot();
    float dist = distance;
    eng::RaycastHit hit;
    if (eng::Physics::Linecast(from, from + rot * Vec3(0.f, 0.f, -distance), hit, collisionLayers,
                               eng::QueryTriggerInteraction::Ignore))
        dist = std::max(minDistance, hit.distance - collisionMargin);
    Vec3 wanted = from + rot * Vec3(0.f, 0.f, -dist);

    eng::Transform& t = transform();
    Vec3 pos = wanted;
    if (!snap) {
        float k = 1.f - std::exp(-followSharpness * eng::Time::deltaTime());
        pos = t.position() + (wanted - t.position()) * k;
        // Never lag behind into a wall: a blocked camera comes in at once.
        if (dist < distance && glm::length(pos - from) > dist) pos = wanted;
    }
    t.SetPosition(pos);
    followDistance_ = glm::length(pos - from);
    pulledIn_ = dist < distance;
    t.SetRotation(eng::LookRotation(from - pos));
}

}  // namespace kits
