// On a water surface: a player who falls in sees the level-fail dialog at once and loses the map.
// It opens the dialog object directly, without the fail sequence's sound, analytics or flags.
#pragma once

#include "engine/core/GameObject.h"

class waterCollideCheck : public eng::Behaviour {
  public:
    void OnCollisionEnter(const eng::Collision& collision) override;
};
