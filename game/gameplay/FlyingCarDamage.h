// The player's flying car's damage manager: the flight kit's, plus what the game adds to it. Every
// hit shows on the HUD's armour bar through the hub, in proportion to the armour it took, and on the
// HUD's hit feedback; a scrape along scenery warns and costs in proportion to its speed; hits stop
// counting once the level has ended, and losing the craft is a failure by destruction.
#pragma once

#include "kits/flight/DamageManager.h"

class GamePlayManager;

class FlyingCarDamage : public kits::DamageManager {
  public:
    eng::Ref<GamePlayManager> GameManager;

  protected:
    bool TakesDamage() const override;
    void OnDamaged(float damage, eng::GameObject* source, bool knock) override;
    void OnDestroyed() override;
};
