// The car kit: an arcade rigid-body car held up by four suspension rays, driven by "Vertical" and
// steered by "Horizontal", with sideways grip, a speed limit and a boost. The body's own collider
// rides above the ground, so curbs and ramps are taken by the rays, walls stop the body.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

namespace eng {
class Rigidbody;
}

namespace kits {

class CarController : public eng::Behaviour {
  public:
    // Inputs; while readInput is set each physics step takes them from the axes.
    std::string steerAxis = "Horizontal";
    std::string throttleAxis = "Vertical";
    bool readInput = true;
    float steer = 0.f;     // -1 left .. 1 right: what is asked
    float throttle = 0.f;  // -1 brake / reverse .. 1 forward
    bool handbrake = false;

    float maxSpeed = 24.f;       // metres per second forward
    float reverseSpeed = 7.f;    // metres per second backward
    float acceleration = 10.f;   // metres per second squared at full throttle
    float braking = 22.f;        // metres per second squared against the motion
    float rolling = 2.f;         // slowing with no throttle
    float maxSteerAngle = 32.f;  // degrees at the front wheels
    // The wheels turn in over steerRise seconds from straight to full lock and come back over
    // steerReturn: a key's tap is a short, gentle turn, not a full lock at once. 0 follows the
    // input at once.
    float steerRise = 0.3f;
    float steerReturn = 0.15f;
    // The tightest turn at speed, as the sideways acceleration it takes (m/s2): at 20 m/s a full
    // lock turns about 40 degrees a second, at a crawl the wheel angle alone decides.
    float maxCornering = 14.f;
    float wheelBase = 2.6f;
    float grip = 10.f;  // share of the sideways speed removed per second

    // Suspension, in the car's local space: one ray down from each anchor.
    std::vector<eng::Vec3> wheelAnchors{
        {-0.8f, 0.45f, 1.3f}, {0.8f, 0.45f, 1.3f}, {-0.8f, 0.45f, -1.3f}, {0.8f, 0.45f, -1.3f}};
    float suspensionLength = 0.8f;  // anchor to ground at rest, wheel radius included
    float springRate = 60.f;        // upward acceleration per metre of compression, per wheel share
    float springDamping = 12.f;
    int groundLayers = ~(1 << eng::LayerMask::kIgnoreRaycast);

    // Boost multiplies the speed limit and the acceleration while on.
    float boostMultiplier = 1.6f;
    bool boosting() const { return boosting_; }
    void SetBoost(bool on);

    // Visual wheels (any of them may be empty): front ones steer, all of them roll.
    std::vector<eng::Ref<eng::GameObject>> wheels;  // front left, front right, rear left, rear right
    float wheelRadius = 0.36f;

    bool grounded() const { return grounded_; }
    // Where the front wheels point now, -1 .. 1, on its way to `steer`.
    float wheelSteer() const { return wheelSteer_; }
    // Signed speed along the car's forward axis.
    float forwardSpeed() const;
    eng::Rigidbody* body() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

  protected:
    // Called when the boost changes (sound, particles).
    virtual void OnBoostChanged(bool /*on*/) {}

  private:
    eng::Ref<eng::Rigidbody> body_;
    bool grounded_ = false;
    bool boosting_ = false;
    float wheelSpin_ = 0.f;
    float wheelSteer_ = 0.f;
};

}  // namespace kits
