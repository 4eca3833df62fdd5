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
    eng::RaycastHit hit;
    bool blocked =
        eng::Physics::Linecast(look, wanted, hit, collisionLayers, eng::QueryTriggerInteraction::Ignore);
    if (blocked) {
        float len = glm::length(wanted - look);
        float d = std::max(0.5f, hit.distance - collisionMargin);
        wanted = look + (wanted - look) * (d / len);
    }

    eng::Transform& me = transform();
    Vec3 pos = wanted;
    if (!snap && !blocked)
        pos = me.position() + (wanted - me.position()) * (1.f - std::exp(-followSharpness * dt));
    me.SetPosition(pos);
    followDistance_ = glm::length(pos - look);
    pulledIn_ = blocked;
    me.SetRotation(eng::LookRotation(look - pos));
}

}  // namespace kits
