// A trigger volume that rockets burst in: around an enemy it deals the rocket's area damage, as a
// plain stopping volume (`isEnemy` false) it only takes the missile out of the air.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Collider;
}

class RocketDamage_AreaHandler : public eng::Behaviour {
  public:
    bool isEnemy = true;

    void OnTriggerEnter(eng::Collider& other) override;

  private:
    void RemoveMissile(eng::GameObject* missile);
};
