// The robot's character controller with the game's additions: flight started and stopped on command
// (by pulsing the fly input until the controller has changed state), carrying a rescued person, and
// the state query the HUD mirrors.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "kits/hero/OrbitCamera.h"

class HeroControllerExtension;

class HeroCtrl : public eng::Behaviour {
  public:
    enum BaseState { Base = 0, Climb = 1, Swim = 2, Fly = 3, Combat = 4, PhysX = 5 };

    // The controller already is in the flight state last asked for.
    static inline eng::Event<> RobotFlyingStopped{"HeroCtrl.RobotFlyingStopped"};

    // Inputs, read on the next physics step.
    float h = 0.f;
    float v = 0.f;
    float mX = 0.f;
    bool doFly = false;
    bool doCombat = false;

    int baseState = Base;
    bool grounded = true;
    bool canFly = true;
    bool isFlying = false;
    bool isNotFlying = false;
    bool isPersonInHand = false;
    bool pickUpAnim = false;  // the animation flag "PickUp"
    bool usesBaseC = true;    // the base animation set without a person in hand is in use

    eng::Ref<kit::OrbitCamera> robotCamera_;
    eng::Ref<HeroControllerExtension> extension_;

    void StartFlying();
    void StopFlying();
    bool PlayerState() const { return baseState == Fly; }
    void PickUpPerson();
    void SetPickUpAnimValue(bool value) { pickUpAnim = value; }
    void ChangeAnimator() { usesBaseC = false; }
    void GotoNormalMode();

    void Awake() override;
    void FixedUpdate() override;

  private:
    void SetFlyParticles(bool value);
    void SetCameraLimits(float minY, float maxY);
    eng::Routine RetryFly(bool start);
};
