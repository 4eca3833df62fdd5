#include "kits/car/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace kits {

using eng::Vec3;

namespace {
float Heading(const eng::Transform& t) {
    Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

void CarCamera::Snap() {
    Place(0.f, true);
}

void CarCamera::OnEnable() {
    if (target) Snap();
}

void CarCamera::LateUpdate() {
    Place(eng::Time::deltaTime(), false);
}

void CarCamera::Place(float dt, bool snap) {
    eng::GameObject* t = target.get();
    if (!t) return;
    float heading = Heading(t->transform());
    if (snap)
        yaw_ = heading;
    else
        yaw_ += std::remainder(heading - yaw_, 360.f) * (1.f - std::exp(-yawSharpness * dt));

    Vec3 base = t->transform().position();
    Vec3 look = base + Vec3(0.f, lookHeight, 0.f);
    Vec3 back = eng::Euler(0.f, yaw_, 0.f) * Vec3(0.f, 0.f, -distance);
    Vec3 wanted = base + Vec3(0.f, height, 0.f) + back;
    free_ = snap ? wanted : free_ + (wanted - free_) * (1.f - std::exp(-followSharpness * dt));

    boom_.layers = collisionLayers;
    boom_.insideLayers = insideLayers;
    boom_.radius = collisionMargin;
    boom_.minDistance = 0.5f;
    boom_.easeOut = easeOut;
    const Vec3 pos = boom_.Place(look, free_, dt, snap);
    eng::Transform& me = transform();
    me.SetPosition(pos);
    me.SetRotation(eng::LookRotation(look - pos));
    followDistance_ = glm::length(pos - look);
    pulledIn_ = boom_.pulledIn();
}

}  // namespace kits
