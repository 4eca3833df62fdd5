// The rockets' aim marker, the scene's object tagged "Target": every frame it sits on the enemy
// nearest the centre of the view within reach and in sight, and with none there on whatever the
// centre of the view points at, so a missile always has somewhere to go. Its reticle shows while it
// holds an enemy.
#pragma once

#include "engine/core/GameObject.h"

class AimMarker : public eng::Behaviour {
  public:
    float range = 110.f;  // metres from the camera
    // How far off the view's centre an enemy may be: the crosshair has to be put on it, near enough.
    float coneDegrees = 7.f;
    float stickDegrees = 3.f;           // a held enemy is kept until another is this much nearer the centre
    float aheadDistance = 110.f;        // where the marker goes with no enemy, unless something is nearer
    int sightMask = ~0;                 // what hides an enemy and what the view ray stops on
    eng::Ref<eng::GameObject> reticle;  // shown on a held enemy; faces the camera
    float reticleSize = 0.035f;         // per metre of distance, so it keeps its size on screen

    eng::GameObject* heldEnemy() const { return held_.get(); }

    void LateUpdate() override;

  private:
    bool InSight(eng::Vec3 eye, eng::Vec3 point, eng::GameObject* enemy) const;
    eng::Ref<eng::GameObject> held_;
};

// Where a weapon aims on an enemy: the middle of its collider, else its position.
eng::Vec3 AimPointOf(const eng::GameObject& enemy);
