// The on-dead hook of the player's flying car: losing it loses the level.
#pragma once

#include "game/levels/FlightOnDead.h"

class PlayerDead : public FlightOnDead {
  public:
    void OnDead(eng::GameObject* killer) override;
};
