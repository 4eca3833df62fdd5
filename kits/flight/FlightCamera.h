// The flight kit's chase camera: behind and above its craft, following its heading and part of its
// pitch with a lag, kept out of walls between it and the craft.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "kits/camera/CameraBoom.h"

namespace kits {

class FlightCamera : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> target;
    float distance = 11.f;
    float height = 3.5f;
    float lookHeight = 1.5f;
    float pitchFollow = 0.5f;     // share of the craft's pitch the camera takes
    float followSharpness = 6.f;  // 1/s
    // What the camera may not pass through, and how far it stays in front of it (the radius of
    // the ball swept from the point looked at); what it may pass but not rest inside (CameraBoom).
    int collisionLayers = ~(1 << eng::LayerMask::kIgnoreRaycast);
    int insideLayers = 0;
    float collisionMargin = 0.3f;
    float easeOut = 3.f;  // how fast a camera freed from a wall goes back out (1/s)

    void Snap();
    // The camera's distance to the point it follows now, and whether something solid keeps it
    // closer than it wants to be.
    float FollowDistance() const { return followDistance_; }
    bool PulledIn() const { return pulledIn_; }
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Place(float dt, bool snap);
    float yaw_ = 0.f, pitch_ = 0.f;
    float followDistance_ = 0.f;
    bool pulledIn_ = false;
    CameraBoom boom_;
};

}  // namespace kits
