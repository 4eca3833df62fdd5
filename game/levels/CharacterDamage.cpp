#include "game/levels/CharacterDamage.h"

void CharacterDamage::ApplyDamage(float damage, eng::Vec3, eng::Vec3, eng::GameObject*, bool, bool,
                                  eng::Rigidbody*, float) {
    if (hitPoints <= 0.f) return;
    hitPoints = hitPoints - damage > 0.f ? hitPoints - damage : 0.f;
    if (hitPoints <= 0.f) Die();
}

void CharacterDamage::Die() {
    // Untagged first, so no weapon targets the body while the kill is being counted.
    gameObject()->tag = "Untagged";
    if (EnemyKilled.HasSubscribers()) EnemyKilled.Raise();
    gameObject()->SetActive(false);
}
