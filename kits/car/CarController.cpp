#include "kits/car/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits {

using eng::Vec3;

eng::Rigidbody* CarController::body() const {
    return body_.get();
}

float CarController::forwardSpeed() const {
    eng::Rigidbody* b = body();
    return b ? glm::dot(b->velocity(), transform().forward()) : 0.f;
}

void CarController::SetBoost(bool on) {
    // OnBoostChanged thus runs on real changes only, not on a repeated request.
    if (boosting_ == on) return;
    boosting_ = on;
    OnBoostChanged(on);
}

void CarController::Awake() {
    if (!body_) body_ = GetComponent<eng::Rigidbody>();
    // The car only yaws; pitch and roll would need a real suspension model to stay upright.
    if (eng::Rigidbody* b = body()) b->constraints |= eng::kFreezeRotationX | eng::kFreezeRotationZ;
}

void CarController::OnEnable() {
    // The car only ever yaws (see Awake): whoever put it down tilted (a landing craft banking), it
    // comes up level on its heading.
    eng::Vec3 f = transform().forward();
    if (std::abs(f.x) + std::abs(f.z) > 1e-4f)
        transform().SetRotation(eng::Euler(0.f, glm::degrees(std::atan2(f.x, f.z)), 0.f));
}

void CarController::OnDisable() {
    steer = throttle = wheelSteer_ = 0.f;
    SetBoost(false);
}

void CarController::FixedUpdate() {
    eng::Rigidbody* b = body();
    if (!b) return;
    float dt = eng::Time::fixedDeltaTime();
    if (readInput) {
        steer = std::clamp(eng::Input::GetAxis(steerAxis), -1.f, 1.f);
        throttle = std::clamp(eng::Input::GetAxis(throttleAxis), -1.f, 1.f);
    }
    {
        // Towards straight (or across it) at the return rate, further out at the rise rate.
        const float want = std::clamp(steer, -1.f, 1.f);
        const bool outward = std::abs(want) > std::abs(wheelSteer_) && want * wheelSteer_ >= 0.f;
        const float time = outward ? steerRise : steerReturn;
        const float step = time > 0.f ? dt / time : 2.f;
        wheelSteer_ += std::clamp(want - wheelSteer_, -step, step);
    }

    eng::Transform& t = transform();
    Vec3 up = t.up();
    float lift = 0.f;
    int contacts = 0;
    for (const Vec3& anchor : wheelAnchors) {
        Vec3 origin = t.TransformPoint(anchor);
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast(origin, -up, hit, suspensionLength, groundLayers,
                                   eng::QueryTriggerInteraction::Ignore))
            continue;
        ++contacts;
        float compression = suspensionLength - hit.distance;
        float rise = glm::dot(b->GetPointVelocity(origin), up);
        lift += std::max(0.f, springRate * compression - springDamping * rise);
    }
    grounded_ = contacts > 0;
    if (!wheelAnchors.empty())
        b->AddForce(up * (lift / static_cast<float>(wheelAnchors.size())), eng::ForceMode::Acceleration);
    if (!grounded_) return;

    Vec3 fwd = t.forward();
    Vec3 right = t.right();
    Vec3 vel = b->velocity();
    float speed = glm::dot(vel, fwd);
    float boost = boosting_ ? boostMultiplier : 1.f;
    float accel = 0.f;
    if (handbrake) {
        accel = -std::copysign(std::min(braking, std::abs(speed) / dt), speed);
    } else if (throttle > 0.f) {
        if (speed < -0.5f)
            accel = braking * throttle;
        else if (speed < maxSpeed * boost)
            accel = acceleration * boost * throttle;
    } else if (throttle < 0.f) {
        if (speed > 0.5f)
            accel = braking * throttle;
        else if (speed > -reverseSpeed)
            accel = acceleration * 0.6f * throttle;
    } else {
        accel = -std::copysign(std::min(rolling, std::abs(speed) / dt), speed);
    }
    b->AddForce(fwd * accel, eng::ForceMode::Acceleration);

    // Tyres hold sideways: most of the sliding is taken out each step.
    float lateral = glm::dot(vel, right);
    b->AddForce(-right * lateral * std::min(1.f, grip * dt), eng::ForceMode::VelocityChange);

    // Bicycle model: the yaw rate follows the speed and the wheel angle; less lock at speed.
    float angle = glm::radians(wheelSteer_ * maxSteerAngle) / (1.f + std::abs(speed) / 40.f);
    float yawRate = speed * std::tan(angle) / std::max(0.5f, wheelBase);
    if (maxCornering > 0.f && std::abs(speed) > 0.1f) {
        // The tyres' hold grows with the wheel angle, so the ramp is felt at speed as well.
        const float most = std::abs(wheelSteer_) * maxCornering / std::abs(speed);
        yawRate = std::clamp(yawRate, -most, most);
    }
    Vec3 w = b->angularVelocity();
    b->SetAngularVelocity(Vec3(w.x, yawRate, w.z));
}

void CarController::Update() {
    float dt = eng::Time::deltaTime();
    wheelSpin_ =
        std::remainder(wheelSpin_ + glm::degrees(forwardSpeed() / std::max(0.05f, wheelRadius)) * dt, 360.f);
    for (size_t i = 0; i < wheels.size(); ++i) {
        eng::GameObject* w = wheels[i].get();
        if (!w) continue;
        float yaw = i < 2 ? wheelSteer_ * maxSteerAngle : 0.f;
        w->transform().SetLocalRotation(eng::Euler(wheelSpin_, yaw, 0.f));
    }
}

}  // namespace kits
