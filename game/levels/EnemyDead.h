// The on-dead hook of an enemy aircraft: counts the kill with the hub when the player's craft (or one
// of its weapons on it) brought it down, and only then.
#pragma once

#include "game/levels/FlightOnDead.h"

class EnemyDead : public FlightOnDead {
  public:
    void OnDead(eng::GameObject* killer) override;
};
