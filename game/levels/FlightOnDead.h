// The game's on-dead hook for the flight kit's aircraft: the kit calls OnDead with whoever dealt the
// last hit. The base does nothing; the enemy and player aircraft carry the two kinds below it.
#pragma once

#include "kits/flight/DamageManager.h"

class FlightOnDead : public kits::DeadHook {
  public:
    void OnDead(eng::GameObject* killer) override { (void)killer; }
};
