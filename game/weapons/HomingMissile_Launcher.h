// A homing missile in flight: steers at the aim marker every frame after all movement, and on its
// first impact explodes and reports the enemy it struck.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
struct Collision;
}

class HomingMissile_Launcher : public eng::Behaviour {
  public:
    static inline eng::Event<HomingMissile_Launcher, eng::GameObject*, HomingMissile_Launcher*> RocketFired{
        "HomingMissile_Launcher.RocketFired"};

    eng::Ref<eng::GameObject> explosion;  // template copied at the impact
    eng::Ref<eng::GameObject> target;     // the object tagged "Target" when the missile was made
    float velocity = 1.f;                 // world units a frame, not scaled by the frame time
    bool followTarget = true;

    // Removes the missile object at the end of this frame.
    void DestroyMissile() { eng::Destroy(gameObject()); }

    bool exploded() const { return exploded_; }

    void Awake() override;
    void LateUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

  private:
    void Explode();
    bool exploded_ = false;
};
