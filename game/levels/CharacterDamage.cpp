/*
 * Every hit enters through ApplyDamage, which passes the hit's details to the AI, lowers hitPoints
 * and, at zero, picks one of two deaths. Die swaps the character for a copy of deadReplacement and
 * switches it off, while RagdollDeath leaves it in place and hands its own parts to physics.
 * OnEnable has to run before the first hit, because it gathers the bodies whose count decides
 * between the two.
 */
#include "game/levels/CharacterDamage.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/frontend/SoundManager.h"
#include "game/levels/NPCAttack.h"
#include "kits/npc/NpcAi.h"

void CharacterDamage::OnEnable() {
    // The health held at switch-on becomes the full value for the 65 percent test in ApplyDamage,
    // so a wounded character that is enabled again counts its remaining health as full.
    initialHitPoints = hitPoints;
    ai_ = GetComponent<kits::NpcAi>();
    // Rebuilt on each enable, so parts are not listed twice; the body on the character's own
    // object is left out and does not count towards a ragdoll.
    bodies.clear();
    for (eng::Rigidbody* body : gameObject()->GetComponentsInChildren<eng::Rigidbody>(true))
        if (body->gameObject() != gameObject()) bodies.emplace_back(body);
}

void CharacterDamage::ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 attackerPos,
                                  eng::GameObject* attacker, bool isPlayer, bool isExplosion,
                                  eng::Rigidbody* hitBody, float bodyForce) {
    if (hitPoints <= 0.f) return;
    kits::NpcAi* ai = ai_.get();
    // Tests the health from before this hit: starting at 100, a hit of 40 leaves 60 without waking
    // the AI, and the next hit finds 0.6 and wakes it. Explosions and hits without an attacker do
    // not wake it.
    if (ai && !ai->alerted && !ai->hunting && initialHitPoints > 0.f &&
        hitPoints / initialHitPoints < 0.65f && attacker && !isExplosion) {
        (void)isPlayer;  // the attacker is the player's object when it is the player
        ai->TurnOn(attacker);
    }
    hitPoints = hitPoints - damage > 0.f ? hitPoints - damage : 0.f;
    if (ai) {
        ai->lastAttackDir = attackDir;
        ai->lastAttackerPos = attackerPos;
        ai->lastAttackExplosion = isExplosion;
        ai->lastAttackTime = eng::Time::timeD();
    }
    if (hitPoints > 0.f) return;
    if (ai)
        if (eng::AudioSource* voice = ai->voice.get()) voice->Stop();
    // The check at the top keeps later hits from reaching this point while hitPoints stays at
    // zero.
    if (bodies.size() < 2)
        Die();
    else if (!ragdollActive)
        RagdollDeath(hitBody, attackDir, bodyForce);
}

void CharacterDamage::Die() {
    eng::GameObject* self = gameObject();
    // Untagged first, so no weapon targets the body while the kill is being counted.
    self->SetTag("Untagged");
    if (EnemyKilled.HasSubscribers()) EnemyKilled.Raise();
    if (auto* animator = GetComponent<eng::Animator>()) {
        animator->SetBool("Attacking", false);
        animator->SetBool("Run", false);
        animator->SetBool("Idle", true);
    }
    if (eng::GameObject* templ = deadReplacement.get()) {
        eng::GameObject* body =
            eng::Instantiate(templ, self->transform().position(), self->transform().rotation());
        body->SetActive(true);
        if (body->childCount() > 0) body->GetChild(0)->SetActive(true);
    }
    if (dieSound)
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlayBlastSound();
    if (kits::NpcAi* ai = ai_.get()) {
        kits::NpcAi::Unregister(ai);
        ai->Stop();
    }
    self->SetActive(false);
}

void CharacterDamage::RagdollDeath(eng::Rigidbody* hitBody, eng::Vec3 attackDir, float bodyForce) {
    ragdollActive = true;
    if (dieSound)
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEnemyDieSound();
    if (kits::NpcAi* ai = ai_.get()) {
        ai->Stop();
        ai->SetEnabled(false);
    }
    for (NPCAttack* gun : gameObject()->GetComponentsInChildren<NPCAttack>(true)) gun->SetEnabled(false);
    // Animation has to let go of the parts before physics moves them.
    if (auto* animator = GetComponent<eng::Animator>()) animator->SetEnabled(false);
    for (auto& ref : bodies)
        if (eng::Rigidbody* b = ref.get()) b->isKinematic = false;
    // Pushed only after the parts stop being kinematic, since a kinematic body ignores forces. A
    // zero direction cannot be normalized, so it gives no push.
    if (hitBody && glm::length(attackDir) > 0.f)
        hitBody->AddForce(glm::normalize(attackDir) * bodyForce, eng::ForceMode::Impulse);
}
