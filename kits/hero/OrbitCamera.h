// The hero kit's orbit camera: circles its target, turned by the touch axes "Horizontal_Touch" and
// "Vertical_Touch", pitch kept within minAngleY..maxAngleY (degrees, the game changes them at any
// time), and pulled in front of whatever solid stands between the target and the camera. It places
// the camera in Update, after the physics steps that moved the target, so that an effect which
// moves the camera later in the frame (a shake) is seen and the next frame sets the pose again.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

namespace kits {

class OrbitCamera : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> target;
    float distance = 6.f;    // from the pivot, when nothing is in the way
    float height = 1.8f;     // pivot above the target's position
    float sideOffset = 0.f;  // shoulder offset of the pivot, along the camera's right
    float minAngleY = -40.f;
    float maxAngleY = 70.f;
    float angleX = 0.f;   // yaw, degrees; 0 looks along +Z
    float angleY = 15.f;  // pitch, degrees, positive looks down on the target; kept within the limits

    std::string horizontalAxis = "Horizontal_Touch";
    std::string verticalAxis = "Vertical_Touch";
    float horizontalSpeed = 100.f;  // degrees per second at full deflection
    float verticalSpeed = 60.f;
    bool invertY = false;

    // What the camera may not pass through, and how far it stays in front of it.
    int collisionLayers = ~(1 << eng::LayerMask::kIgnoreRaycast);
    float collisionMargin = 0.3f;
    float minDistance = 0.8f;
    // How fast the camera closes on its wanted pose (1/s); 0 places it there at once.
    float followSharpness = 0.f;

    // Where the camera looks at.
    eng::Vec3 pivot() const;
    // Places the camera at its wanted pose now (after a teleport of the target).
    void Snap();
    // Yaw behind the target (its forward), then Snap.
    void SnapBehindTarget();

    // The camera's distance to the point it follows now, and whether something solid keeps it
    // closer than it wants to be.
    float FollowDistance() const { return followDistance_; }
    bool PulledIn() const { return pulledIn_; }

    void OnEnable() override;
    void Update() override;

  private:
    void Place(bool snap);
    float followDistance_ = 0.f;
    bool pulledIn_ = false;
};

}  // namespace kits
