// The car kit's chase camera: stays behind and above its target, swings round after the target's
// heading with a lag, and keeps out of walls between it and the target.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "kits/camera/CameraBoom.h"

namespace kits {

class CarCamera : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> target;
    float distance = 7.5f;
    float height = 2.8f;           // above the target
    float lookHeight = 1.0f;       // the point looked at, above the target
    float yawSharpness = 4.f;      // how fast the camera swings behind the heading (1/s)
    float followSharpness = 10.f;  // how fast it closes on its wanted position (1/s)
    // What the camera may not pass through, and how far it stays in front of it (the radius of
    // the ball swept from the point looked at); what it may pass but not rest inside (CameraBoom).
    int collisionLayers = ~(1 << eng::LayerMask::kIgnoreRaycast);
    int insideLayers = 0;
    float collisionMargin = 0.3f;
    float easeOut = 3.f;  // how fast a camera freed from a wall goes back out (1/s)

    // Places the camera straight behind the target now.
    void Snap();
    // The camera's distance to the point it follows now, and whether something solid keeps it
    // closer than it wants to be.
    float FollowDistance() const { return followDistance_; }
    bool PulledIn() const { return pulledIn_; }

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Place(float dt, bool snap);
    float yaw_ = 0.f;
    float followDistance_ = 0.f;
    bool pulledIn_ = false;
    CameraBoom boom_;
    eng::Vec3 free_{0.f};  // where the camera would be with nothing in the way, lagging behind
};

}  // namespace kits
