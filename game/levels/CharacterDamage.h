// An enemy's health: takes damage from the player's weapons and, when it dies, leaves its dead
// replacement behind and reports the kill.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Rigidbody;
}
namespace kits {
class NpcAi;
}

class CharacterDamage : public eng::Behaviour {
  public:
    static inline eng::Event<CharacterDamage> EnemyKilled{"CharacterDamage.EnemyKilled"};

    float hitPoints = 100.f;
    eng::Ref<eng::GameObject> deadReplacement;  // template, inactive; its first child is switched on
    eng::AudioClipPtr dieSound;
    std::vector<eng::Ref<eng::Rigidbody>> bodies;  // ragdoll parts; fewer than two: death by replacement
    bool ragdollActive = false;

    // The kit's tuning, kept at its defaults.
    float attackForce = 2.75f;
    float bodyStayTime = 15.f;
    float gunStayTime = -1.f;
    bool sloMoBackstab = true;
    float sloMoDeathTime = 0.9f;
    float sloMoBackstabTime = 0.9f;
    float timeForTransition = 1.f;
    static constexpr int kRayLayer = 13;  // the kit's own layer for what its rays may hit
    int raymask = 1 << kRayLayer;

    float initialHitPoints = 100.f;

    // The one entry for all damage. A dead enemy takes none and raises nothing.
    void ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 attackerPos, eng::GameObject* attacker,
                     bool isPlayer, bool isExplosion, eng::Rigidbody* hitBody, float bodyForce);

    void OnEnable() override;

  private:
    void Die();
    void RagdollDeath(eng::Rigidbody* hitBody, eng::Vec3 attackDir, float bodyForce);

    eng::Ref<kits::NpcAi> ai_;
};
