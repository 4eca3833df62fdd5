// An enemy's health: takes damage from the player's weapons and reports the kill when it dies.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Rigidbody;
}

class CharacterDamage : public eng::Behaviour {
  public:
    static inline eng::Event<> EnemyKilled{"CharacterDamage.EnemyKilled"};

    float hitPoints = 100.f;
    float initialHitPoints = 100.f;

    // The one entry for all damage. A dead enemy takes none and raises nothing.
    void ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 attackerPos, eng::GameObject* attacker,
                     bool isPlayer, bool isExplosion, eng::Rigidbody* hitBody, float bodyForce);

  private:
    void Die();
};
