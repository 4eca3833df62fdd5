// The hero kit's orbit camera: circles its target, turned by the touch axes "Horizontal_Touch" and
// "Vertical_Touch", pitch kept within minAngleY..maxAngleY (degrees, the game changes them at any
// time), and pulled in front of whatever solid stands between the target and the camera. It places
// the camera in Update, after the physics steps that moved the target, so that an effect which
// moves the camera later in the frame (a shake) is seen and the next frame sets the pose again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "kits/camera/CameraBoom.h"

namespace eng {
class MeshRenderer;
}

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

    // What the camera may not pass through, and how far it stays in front of it (the radius of
    // the ball swept from the pivot); what it may pass but not rest inside (CameraBoom).
    int collisionLayers = ~(1 << 2);
    int insideLayers = 0;
    float collisionMargin = 0.3f;
    float minDistance = 0.8f;
    float easeOut = 3.f;  // how fast a camera freed from a wall goes back out (1/s)
    // How fast the camera closes on its wanted pose (1/s); 0 places it there at once.
    float followSharpness = 0.f;
    // The target's figure fades out when the camera comes closer than fadeFar to it (measured
    // to its upright axis, figureHeight tall) and is gone at fadeNear, so a camera pushed in
    // by walls never shows the inside of the robot's head.
    float figureHeight = 3.3f;
    float fadeNear = 0.6f;
    float fadeFar = 1.6f;
    float figureAlpha() const { return alpha_; }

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

    void OnDisable() override;

  private:
    void Place(bool snap, float dt);
    void Fade(float alpha);
    float followDistance_ = 0.f;
    bool pulledIn_ = false;
    CameraBoom boom_;
    float alpha_ = 1.f;
    // The figure's renderers with the materials they had before fading, and the see-through copies
    // drawn in their place while faded.
    struct Faded {
        eng::Ref<eng::MeshRenderer> renderer;
        std::vector<eng::MaterialPtr> own, faded;
    };
    std::vector<Faded> faded_;
};

}  // namespace kits
