#include "game/gameplay/HeroCtrl.h"

#include "game/gameplay/HeroControllerExtension.h"

void HeroCtrl::Awake() {
    if (!extension_) extension_ = GetComponent<HeroControllerExtension>();
}

void HeroCtrl::SetFlyParticles(bool value) {
    if (HeroControllerExtension* ext = extension_.get()) ext->SetFlyParticles(value);
}

void HeroCtrl::SetCameraLimits(float minY, float maxY) {
    if (kit::OrbitCamera* cam = robotCamera_.get()) {
        cam->minAngleY = minY;
        cam->maxAngleY = maxY;
    }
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

void HeroCtrl::PickUpPerson() {
    // Only on foot with empty hands.
    if (!usesBaseC || baseState != Base) return;
    isPersonInHand = !isPersonInHand;
    SetPickUpAnimValue(true);
}

void HeroCtrl::GotoNormalMode() {
    StopFlying();
    isPersonInHand = !isPersonInHand;
    usesBaseC = true;
}

void HeroCtrl::FixedUpdate() {
    if (baseState == Base) {
        if (doFly && !isFlying && !isNotFlying) {
            isFlying = true;
            if (canFly) baseState = Fly;
        }
    } else if (baseState == Fly) {
        if (doFly && !isFlying) {
            SetFlyParticles(false);
            baseState = Base;
        }
    }
}
