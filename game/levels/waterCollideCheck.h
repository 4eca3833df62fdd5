// On a water surface: a player who falls in loses the level there and then, as any fail does (the
// fail dialog with its sound, analytics and flags), loses the map, and stops where it fell.
#pragma once

#include "engine/core/GameObject.h"

class waterCollideCheck : public eng::Behaviour {
  public:
    void OnCollisionEnter(const eng::Collision& collision) override;
};
