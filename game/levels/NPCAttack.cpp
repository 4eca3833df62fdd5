#include "game/levels/NPCAttack.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/camera/CutSceneCamera.h"
#include "game/frontend/SoundManager.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/hud/GpUiManager.h"
#include "game/hud/HitFeedback.h"
#include "game/state/GameConstants.h"
#include "kits/npc/NpcAi.h"

namespace {

// Walks up the parents, so root itself and anything beneath it count as part of it; a null object
// gives false.
bool IsPartOf(eng::GameObject* o, eng::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

bool NPCAttack::HoldFire() {
    if (GameConstants::levelComplete || GameConstants::levelFailed) return true;
    GpUiManager* hud = GpUiManager::instance.get();
    if (!hud || !hud->gameObject()->activeInHierarchy()) return false;
    return hud->isGamePaused || CutSceneCamera::AnyActive();
}

bool NPCAttack::IsPlayersArmour(const eng::GameObject& o) {
    if (o.CompareTag("Player")) return o.GetComponent<HeroControllerExtension>() != nullptr;
    return o.CompareTag("PlayerCar") && o.GetComponent<eng::Rigidbody>() != nullptr;
}

void NPCAttack::OnEnable() {
    ai_ = gameObject()->GetComponentInParent<kits::NpcAi>();
    animator_ = gameObject()->GetComponentInParent<eng::Animator>();
}

void NPCAttack::Update() {
    const double now = eng::Time::timeD();
    shooting = now - lastShotTime_ <= fireRate;                 // not ready again until fireRate has passed
    if (!shootingFlag || shooting || now < restUntil_) return;  // the cheap tests first
    if (HoldFire()) return;
    kits::NpcAi* ai = ai_.get();
    if (!ai || !ai->TargetIsPlayer()) return;
    if (burstLength_ < 0)
        burstLength_ = burstShots + (randomShots > 0 ? eng::Random::Range(0, randomShots) : 0);
    FireOneShot();
    if (burstLength_ > 0 && shotsFired >= burstLength_) {
        shotsFired = 0;
        burstLength_ = -1;
        restUntil_ = now + burstPause;
    }
}

void NPCAttack::HurtPlayer(float damage, std::optional<eng::Vec3> from) {
    if (!ConsumePlayerHealth.HasSubscribers()) return;
    HitFeedback::RobotHit(damage, from);
    ConsumePlayerHealth.Raise(damage);
}

void NPCAttack::FireOneShot() {
    kits::NpcAi* ai = ai_.get();
    eng::GameObject* target = ai ? ai->target.get() : nullptr;
    eng::GameObject* self = ai ? ai->gameObject() : gameObject();
    eng::GameObject* from = muzzle.get() ? muzzle.get() : gameObject();
    if (target) {
        const eng::Vec3 origin = from->transform().position();
        eng::Vec3 aim = target->transform().position() + eng::Vec3(0.f, aimHeight, 0.f);
        if (glm::distance(aim, origin) > spreadFromDistance)
            aim += eng::Vec3(eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f),
                             eng::Random::Range(-1.f, 1.f)) *
                   inaccuracy;
        const eng::Vec3 dir = aim - origin;
        if (glm::length(dir) > 1e-4f) {
            for (const eng::RaycastHit& h : eng::Physics::RaycastAll(origin, glm::normalize(dir), range)) {
                if (IsPartOf(h.gameObject, self)) continue;
                if (eng::Rigidbody* body = h.rigidbody)
                    if (!body->isKinematic)
                        body->AddForce(glm::normalize(dir) * force, eng::ForceMode::Force);
                damageAmt = eng::Random::Range(damage, 2.f * damage);
                if (IsPlayersArmour(*h.gameObject)) HurtPlayer(damageAmt, origin);
                break;
            }
        }
    }
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEnemyFireSound();
    ++shotsFired;
    lastShotTime_ = eng::Time::timeD();
    shootStartTime = lastShotTime_;
    shooting = true;
}

void NPCAttack::LateUpdate() {
    eng::Animator* animator = animator_.get();
    const kits::NpcAi* ai = ai_.get();
    // The AI is the one that writes the bool: ask it rather than look the name up every frame.
    shootingFlag = ai && ai->Shows(animator) ? ai->showsAttack() : animator && animator->GetBool("Attacking");
    if (!shootingFlag) {
        ShowFlashes(false);
        ShowTracers(false);
        return;
    }
    // Flashes light for the first third of the interval, about 0.032 s at the default 0.097, which
    // makes them flicker between shots. The tracers stay up until the attack ends.
    if (eng::Time::timeD() - lastShotTime_ <= fireRate * 0.33) {
        ShowFlashes(true);
        ShowTracers(true);
        if (eng::GameObject* aim = bulletstarget.get()) {
            for (eng::GameObject* t : {BulletTracer.get(), BulletTracer2.get()})
                if (t) t->transform().LookAt(aim->transform().position());
        }
    } else {
        ShowFlashes(false);
    }
}

void NPCAttack::ShowFlashes(bool on) {
    for (eng::Renderer* r : {muzzleFlash.get(), muzzleFlash2.get()})
        if (r) r->SetEnabled(on);
}

void NPCAttack::ShowTracers(bool on) {
    // Compared with the current state first, so SetActive is called only on a change although this
    // runs every frame.
    for (eng::GameObject* t : {BulletTracer.get(), BulletTracer2.get()})
        if (t && t->activeSelf() != on) t->SetActive(on);
}
