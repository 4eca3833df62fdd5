/*
 * The pilot's calls only clamp and store inputs; FixedUpdate turns them into heading, pitch, roll
 * and air speed, then into a rotation and a velocity. The angles live here and are not read back
 * from the transform, so a rotation set from outside is overwritten on the next step. Without a
 * rigid body the position is moved directly.
 */
#include "kits/flight/FlightSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits {

using eng::Vec3;

namespace {
float Approach(float value, float goal, float step) {
    return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}
}  // namespace

eng::Rigidbody* FlightSystem::body() const {
    return body_.get();
}

void FlightSystem::AxisControl(eng::Vec2 axis) {
    axis_ = glm::clamp(axis, eng::Vec2(-1.f), eng::Vec2(1.f));
}

void FlightSystem::TurnControl(float turn) {
    turn_ = std::clamp(turn, -1.f, 1.f);
}

void FlightSystem::SpeedUp(float amount) {
    // The size alone counts: a stick at -0.5 speeds up the approach to Speed as much as one at
    // 0.5.
    speedUp_ = std::clamp(std::abs(amount), 0.f, 1.f);
}

void FlightSystem::OnEnable() {
    if (!body_) body_ = GetComponent<eng::Rigidbody>();
    if (eng::Rigidbody* b = body()) {
        b->useGravity = false;
        b->freezeRotation = true;
        b->SetVelocity(Vec3(0.f));
    }
    // The craft takes over wherever it was placed: level, facing where its nose points.
    Vec3 f = transform().forward();
    yaw_ = glm::degrees(std::atan2(f.x, f.z));
    pitch_ = roll_ = 0.f;
    airSpeed_ = 0.f;
    transform().SetRotation(eng::Euler(0.f, yaw_, 0.f));
}

void FlightSystem::OnDisable() {
    // Inputs are held until changed, so they are cleared lest the craft resume an old turn when
    // enabled again.
    axis_ = eng::Vec2(0.f);
    turn_ = speedUp_ = 0.f;
}

void FlightSystem::FixedUpdate() {
    float dt = eng::Time::fixedDeltaTime();
    float ease = 1.f - std::exp(-levelSharpness * dt);

    // Full turn and full roll together give 1.5 times turnRate, 105 degrees per second at 70.
    yaw_ += (turn_ + 0.5f * axis_.x) * turnRate * dt;
    yaw_ = std::remainder(yaw_, 360.f);
    if (axis_.y != 0.f)
        pitch_ = std::clamp(pitch_ + axis_.y * pitchRate * dt, -maxPitch, maxPitch);
    else
        pitch_ += (0.f - pitch_) * ease;
    roll_ += (axis_.x * maxBank - roll_) * (1.f - std::exp(-4.f * dt));

    float accel = acceleration * (1.f + speedUp_);
    airSpeed_ = Approach(airSpeed_, std::max(0.f, Speed), accel * dt);

    eng::Transform& t = transform();
    eng::Quat rot = eng::Euler(-pitch_, yaw_, -roll_);
    t.SetRotation(rot);
    // Roll is left out because turning about the nose does not change where it points.
    Vec3 velocity = eng::Euler(-pitch_, yaw_, 0.f) * Vec3(0.f, 0.f, airSpeed_);

    // Keep clear of the ground below and under the ceiling of the map.
    Vec3 pos = t.position();
    eng::RaycastHit hit;
    // The ray starts 0.5 m up so that ground level with the craft's origin is still found; the
    // clearance takes that off again.
    if (eng::Physics::Raycast(pos + Vec3(0.f, 0.5f, 0.f), Vec3(0.f, -1.f, 0.f), hit, minHeight + 0.5f,
                              groundLayers, eng::QueryTriggerInteraction::Ignore)) {
        float clearance = hit.distance - 0.5f;
        // With minHeight 2.5 and a clearance of 1.5 the craft rises at 3 m/s or more; at exactly
        // 2.5 it merely cannot sink.
        velocity.y = std::max(velocity.y, (minHeight - clearance) * 3.f);
    }
    if (pos.y > maxAltitude) velocity.y = std::min(velocity.y, 0.f);

    if (eng::Rigidbody* b = body())
        b->SetVelocity(velocity);
    else
        t.SetPosition(pos + velocity * dt);
}

}  // namespace kits
