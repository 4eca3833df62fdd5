// A homing missile in flight: steers at its target and reports the enemy it strikes.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class HomingMissile_Launcher : public eng::Behaviour {
  public:
    static inline eng::Event<eng::GameObject*, HomingMissile_Launcher*> RocketFired{
        "HomingMissile_Launcher.RocketFired"};

    eng::Ref<eng::GameObject> explosion;
    eng::Ref<eng::GameObject> target;
    float velocity = 1.f;
    bool followTarget = true;

    // Removes the missile object at the end of this frame.
    void DestroyMissile() { eng::Destroy(gameObject()); }
};
