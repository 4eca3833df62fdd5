// The robot's character controller: the hero kit's controller with the game's additions, flight
// started and stopped on command (by pulsing the fly input until the controller has changed state),
// carrying a rescued person, and the state query the HUD mirrors.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "kits/hero/HeroController.h"
#include "kits/hero/OrbitCamera.h"

class HeroControllerExtension;

class HeroCtrl : public kits::HeroController {
  public:
    // The controller already is in the flight state last asked for.
    static inline eng::Event<HeroCtrl> RobotFlyingStopped{"HeroCtrl.RobotFlyingStopped"};

    bool isFlying = false;     // a take-off has started; cleared by every request
    bool isNotFlying = false;  // a stop was asked for; no take-off while set
    bool isPersonInHand = false;

    // The robot's orbit camera, whose vertical range flight changes; the hub fills it when empty.
    eng::Ref<kits::OrbitCamera> robotCamera_;
    // The robot's health component; on the same object when empty.
    eng::Ref<HeroControllerExtension> extension_;

    void StartFlying();
    void StopFlying();
    bool PlayerState() const { return baseState == Fly; }
    // Picks the person up; asked while the robot is still coming down from a flight, it does so
    // the moment it stands on foot again.
    void PickUpPerson();
    void SetPickUpAnimValue(bool value);
    void ChangeAnimator() { SwitchAnimationSet(animCtrl.baseCWithPersonInHand); }
    void GotoNormalMode();

    void Awake() override;
    // Either minigun has the fire control held.
    bool GunsFiring() const;

  protected:
    void BaseStep(float dt) override;
    void FlyStep(float dt) override;

  private:
    bool pickUpWaiting_ = false;
    bool CanPickUp() const;
    void SetFlyParticles(bool value);
    void SetCameraLimits(float minY, float maxY);
    eng::Routine RetryFly(bool start);
};
