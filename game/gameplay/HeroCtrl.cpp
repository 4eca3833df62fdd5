#include "game/gameplay/HeroCtrl.h"

#include "engine/anim/Animator.h"
#include "game/frontend/SoundManager.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"

void HeroCtrl::Awake() {
    kits::HeroController::Awake();
    if (!extension_) extension_ = GetComponent<HeroControllerExtension>();
}

void HeroCtrl::SetFlyParticles(bool value) {
    if (HeroControllerExtension* ext = extension_.get()) ext->SetFlyParticles(value);
}

void HeroCtrl::SetCameraLimits(float minY, float maxY) {
    kits::OrbitCamera* cam = robotCamera_.get();
    if (!cam) return;
    cam->minAngleY = minY;
    cam->maxAngleY = maxY;
}

void HeroCtrl::SetPickUpAnimValue(bool value) {
    if (eng::Animator* anim = animator.get()) anim->SetBool("PickUp", value);
}

// The controller changes state only in its own physics step, so a request pulses the fly input and
// looks again 0.1 s later until the state matches.
void HeroCtrl::StartFlying() {
    SetFlyParticles(true);
    SetCameraLimits(-50.f, 60.f);
    isFlying = false;
    isNotFlying = false;
    if (baseState == Fly) {
        RobotFlyingStopped.Raise();
        return;
    }
    SetFlyParticles(true);
    doFly = !doFly;
    StartRoutine(RetryFly(true));
}

void HeroCtrl::StopFlying() {
    SetFlyParticles(false);
    SetCameraLimits(5.f, 5.f);
    isFlying = false;
    isNotFlying = true;
    if (baseState != Fly) {
        RobotFlyingStopped.Raise();
        return;
    }
    SetFlyParticles(false);
    doFly = !doFly;
    StartRoutine(RetryFly(false));
}

eng::Routine HeroCtrl::RetryFly(bool start) {
    co_await eng::Seconds(0.1);
    doFly = !doFly;
    if (start)
        StartFlying();
    else
        StopFlying();
}

// Only on foot with empty hands: the plain walking set is in use.
bool HeroCtrl::CanPickUp() const {
    return UsesAnimationSet(animCtrl.baseC) && baseState == Base;
}

void HeroCtrl::PickUpPerson() {
    if (isPersonInHand) return;
    if (baseState == Combat) baseState = Base;  // the guns are put away for the person
    if (!CanPickUp()) {
        // Still landing (the stop takes a physics step or two): the press is kept, as the HUD has
        // already taken the button away.
        pickUpWaiting_ = baseState == Fly;
        return;
    }
    pickUpWaiting_ = false;
    isPersonInHand = true;
    SetPickUpAnimValue(true);
}

void HeroCtrl::GotoNormalMode() {
    StopFlying();
    isPersonInHand = !isPersonInHand;
    SwitchAnimationSet(animCtrl.baseC);
}

void HeroCtrl::BaseStep(float dt) {
    if (pickUpWaiting_ && CanPickUp()) PickUpPerson();
    if (doFly && !isFlying && !isNotFlying) {
        isFlying = true;
        if (canFly) {
            if (baseState == Base)
                if (SoundManager* s = SoundManager::instance.get()) s->PlayFlyTakeOffSound();
            BeginFlight(isPersonInHand ? animCtrl.flyWithPersonInHand : animCtrl.fly);
            return;
        }
    }
    // Firing, the robot turns to where the camera looks, so the guns shoot at the crosshair from
    // the front and walking strafes round the target.
    MoveOnFoot(dt, GunsFiring());
}

bool HeroCtrl::GunsFiring() const {
    const HeroControllerExtension* ext = extension_.get();
    if (!ext) return false;
    for (const auto& gun : {ext->miniGun, ext->miniGun2})
        if (eng::GameObject* o = gun.get(); o && o->activeInHierarchy())
            if (auto* handler = o->GetComponent<MiniGun_FireScript_Handler>();
                handler && handler->gunStartFiring)
                return true;
    return false;
}

void HeroCtrl::FlyStep(float dt) {
    ApplyFlyDrag();
    FlyTurn(dt);
    if (doFly && !isFlying) {
        SetFlyParticles(false);
        EndFlight(isPersonInHand ? animCtrl.baseCWithPersonInHand : animCtrl.baseC);
        return;
    }
    FlyMove(dt);
}
