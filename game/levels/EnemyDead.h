// The on-dead hook of an enemy aircraft: counts the kill with the hub when the player's craft (or one
// of its weapons on it) brought it down. An aircraft that flies into scenery, another aircraft or a
// falling wreck is the player's kill too when the player's rounds hit it within `creditSeconds`
// before (it was chased into the wall); otherwise the HUD only says "ENEMY CRASHED".
#pragma once

#include "game/levels/FlightOnDead.h"

class EnemyDead : public FlightOnDead {
  public:
    float creditSeconds = 5.f;

    void OnDead(eng::GameObject* killer) override;
};
