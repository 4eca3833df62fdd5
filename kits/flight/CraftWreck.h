// The flight kit's falling wreck, thrown off by a destroyed craft: it drops burning under gravity
// and, when it strikes anything or its time is up, bursts into its explosion and is removed.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
struct Collision;
}

namespace kits {

class CraftWreck : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> explosion;  // template, copied where the wreck ends
    float lifetime = 7.f;                 // seconds of game time before it bursts in the air
    float explosionLife = 5.f;

    void OnEnable() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

  private:
    eng::Routine Timeout();
    void Burst();
    bool burst_ = false;
};

}  // namespace kits
