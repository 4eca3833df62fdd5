#include "kits/flight/FlightCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace kits {

using eng::Vec3;

void FlightCamera::Snap() {
    Place(0.f, true);
}

void FlightCamera::OnEnable() {
    if (target) Snap();
}

void FlightCamera::LateUpdate() {
    Place(eng::Time::deltaTime(), false);
}

void FlightCamera::Place(float dt, bool snap) {
    eng::GameObject* t = target.get();
    if (!t) return;
    Vec3 f = t->transform().forward();
    float heading = glm::degrees(std::atan2(f.x, f.z));
    float climb = glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f))) * pitchFollow;
    float k = snap ? 1.f : 1.f - std::exp(-followSharpness * dt);
    yaw_ += std::remainder(heading - yaw_, 360.f) * k;
    pitch_ += (climb - pitch_) * k;

    Vec3 base = t->transform().position();
    Vec3 look = base + Vec3(0.f, lookHeight, 0.f);
    Vec3 back = eng::Euler(-pitch_, yaw_, 0.f) * Vec3(0.f, 0.f, -distance);
    Vec3 wanted = base + Vec3(0.f, height, 0.f) + back;
    boom_.layers = collisionLayers;
    boom_.insideLayers = insideLayers;
    boom_.radius = collisionMargin;
    boom_.minDistance = 0.5f;
    boom_.easeOut = easeOut;
    wanted = boom_.Place(look, wanted, dt, snap);
    eng::Transform& me = transform();
    me.SetPosition(wanted);
    me.SetRotation(eng::LookRotation(look - wanted));
    followDistance_ = glm::length(wanted - look);
    pulledIn_ = boom_.pulledIn();
}

}  // namespace kits
