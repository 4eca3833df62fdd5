#include "game/levels/EnemyRocketLauncher.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/frontend/SoundManager.h"
#include "game/levels/EnemyRocket.h"
#include "game/levels/NPCAttack.h"
#include "kits/npc/NpcAi.h"

void EnemyRocketLauncher::OnEnable() {
    ai_ = gameObject()->GetComponentInParent<kits::NpcAi>();
    animator_ = gameObject()->GetComponentInParent<eng::Animator>();
    nextShot_ = -1.0;
}

void EnemyRocketLauncher::Update() {
    kits::NpcAi* ai = ai_.get();
    eng::Animator* animator = animator_.get();
    const bool attacking =
        ai && ai->TargetIsPlayer() && animator && animator->GetBool("Attacking") && !NPCAttack::HoldFire();
    const double now = eng::Time::timeD();
    if (!attacking) {
        nextShot_ = -1.0;
        return;
    }
    if (nextShot_ < 0.0) nextShot_ = now + firstDelay;
    if (now < nextShot_) return;
    nextShot_ = now + interval;
    Fire(ai->target.get());
}

void EnemyRocketLauncher::Fire(eng::GameObject* target) {
    eng::GameObject* templ = rocketTemplate.get();
    if (!templ || !target) return;
    eng::GameObject* from = muzzle.get() ? muzzle.get() : gameObject();
    const eng::Vec3 origin = from->transform().position();
    const eng::Vec3 aim = target->transform().position() + eng::Vec3(0.f, aimHeight, 0.f);
    // The lower limit keeps normalize below from getting a vector of almost no length.
    if (glm::distance(aim, origin) > range || glm::distance(aim, origin) < 1e-3f) return;
    eng::GameObject* rocket =
        eng::Instantiate(templ, origin, eng::LookRotation(glm::normalize(aim - origin)));
    if (auto* r = rocket->GetComponent<EnemyRocket>()) {
        // Set while the rocket is still inactive, so its first Update already knows whose parts to
        // ignore.
        r->owner = ai_.get() ? ai_->gameObject() : gameObject();
        r->aimHeight = aimHeight;
    }
    rocket->SetActive(true);
    ++rocketsFired;
    if (eng::AudioSource* s = launchSound.get()) {
        if (SoundManager* sound = SoundManager::instance.get()) s->SetVolume(sound->soundValue);
        s->Play();
    }
}
