// The player's flying car's damage manager: the flight kit's, plus what the game adds to it. Every
// hit takes a fixed share off the HUD's health bar through the hub, hits stop counting once the level
// has ended, and losing the craft is a failure by destruction.
#pragma once

#include "kits/flight/DamageManager.h"

class GamePlayManager;

class FlyingCarDamage : public kits::DamageManager {
  public:
    eng::Ref<GamePlayManager> GameManager;

  protected:
    bool TakesDamage() const override;
    void OnDamaged(float damage) override;
    void OnDestroyed() override;
};
