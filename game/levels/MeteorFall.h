// A falling meteor: it streaks down along `direction` trailing fire and smoke, and where it strikes
// the ground it bursts, hurting a robot caught close by, then clears away.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class AudioSource;
}

class MeteorFall : public eng::Behaviour {
  public:
    eng::Vec3 direction{0.f, -1.f, 0.f};  // world direction of the fall
    float speed = 45.f;                   // metres a second
    int groundLayers = ~0;                // what it strikes
    eng::Ref<eng::GameObject> rock;       // hidden on impact
    eng::Ref<eng::GameObject> trail;      // the fire and smoke behind it, stopped on impact
    eng::Ref<eng::GameObject> explosion;  // shown on impact
    eng::Ref<eng::AudioSource> blast;     // played on impact
    float blastRadius = 8.f;
    float damage = 25.f;          // to a robot at the point of impact, less further out
    float clearAfter = 4.f;       // seconds after impact
    float maxFallSeconds = 12.f;  // a meteor that never strikes is cleared anyway
    // When above 0: as it appears it turns to fall where the nearest player within this range
    // stands (a player who keeps moving is missed).
    float aimRange = 0.f;

    bool struck() const { return struck_; }

    void Start() override;
    void Update() override;

  private:
    void Strike(eng::Vec3 at);
    bool struck_ = false;
    float falling_ = 0.f;
};
