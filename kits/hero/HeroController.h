// The third-person hero kit: a rigid-body capsule character that walks relative to the camera,
// jumps, falls, probes the ground, turns, flies and swaps animation sets by state.
//
// A game controller derives from it and adds to the per-state physics steps:
//
//   class HeroCtrl : public kits::HeroController {
//     protected:
//       void BaseStep(float dt) override {       // on foot
//           if (doFly && ...) { BeginFlight(animCtrl.fly); return; }
//           kits::HeroController::BaseStep(dt);  // keeps walking, turning, jumping
//       }
//       void FlyStep(float dt) override {        // the kit's own flight is ApplyFlyDrag, FlyTurn, FlyMove
//           ApplyFlyDrag();
//           FlyTurn(dt);
//           if (doFly && ...) EndFlight(animCtrl.baseC);
//           FlyMove(dt);
//       }
//   };
//
// The derived class keeps the kit's public fields (h, v, mX, doFly, doCombat, baseState, grounded,
// the tunings, cam, animCtrl); if it overrides Awake, Start or FixedUpdate it must call the kit's.
// Every physics step, in order: read the inputs (unless readInput is off), probe the ground,
// drive the animator's "AxisX", "AxisY", "Grounded" (and "VelocityY", the body's vertical speed),
// then run the step of the current state.
#pragma once

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

namespace eng {
class Animator;
class CapsuleCollider;
class Rigidbody;
}  // namespace eng

namespace kits {

// The animator controllers the hero switches between; a state's set is chosen by the game.
struct HeroAnimationSets {
    eng::AnimatorControllerPtr baseC;
    eng::AnimatorControllerPtr climb;
    eng::AnimatorControllerPtr swim;
    eng::AnimatorControllerPtr fly;
    eng::AnimatorControllerPtr baseCWithPersonInHand;
    eng::AnimatorControllerPtr flyWithPersonInHand;
};

class HeroController : public eng::Behaviour {
  public:
    enum BaseState { Base = 0, Climb = 1, Swim = 2, Fly = 3, Combat = 4, PhysX = 5 };

    // Inputs, read by the next physics step. While readInput is set the step first takes them from
    // the axes: mX "Horizontal_Touch" (0 while left shift is held), h "Horizontal", v "Vertical",
    // doJump the "Jump" button. doFly and doCombat are only ever set by code.
    float h = 0.f;
    float v = 0.f;
    float mX = 0.f;
    bool doFly = false;
    bool doCombat = false;  // a change to true toggles between Base and Combat
    bool doJump = false;
    bool readInput = true;

    // Reported state.
    int baseState = Base;
    bool grounded = false;

    // On foot.
    float walkSpeed = 6.f;     // metres per second at full stick
    float turnSpeed = 720.f;   // degrees per second towards the walking direction
    float jumpSpeed = 6.f;     // upward speed of a jump
    float airControl = 0.3f;   // share of the steering kept while falling
    float groundAccel = 40.f;  // how fast the walking speed is reached, metres per second squared
    // At the edge of a drop (a roof) the hero stops rather than walk off on a tap of the stick: it
    // looks edgeProbe metres past its capsule for ground no deeper than edgeDrop, and steps off
    // only when pushed on for edgeHold seconds. 0 walks off at once.
    float edgeProbe = 0.8f;
    float edgeDrop = 2.5f;
    float edgeHold = 0.5f;
    bool atEdge() const { return atEdge_; }

    // Ground probe: a ray from the capsule's centre down the hero's up axis.
    float groundedDistance = 1.15f;
    int groundLayers =
        ~(1 << eng::LayerMask::kIgnoreRaycast);  // every layer but "Ignore Raycast" until the scene sets it

    float setFloatDampTime = 0.1f;  // damping of "AxisX" and "AxisY"

    // Flight.
    float flySpeed = 14.f;
    float flyDrag = 2.f;
    float baseDrag = 0.f;
    float diveRotSpeed = 20.f;  // turn in flight: mX × step × diveRotSpeed × 5 degrees
    float groundTime = 0.f;     // seconds of ground contact while flying
    bool canFly = true;

    float bodyMass = 3.f;  // given to the rigid body at Start

    // The camera object that walking and flight are relative to; when empty, Start takes the object
    // tagged "MainCamera".
    eng::Ref<eng::GameObject> cam;
    // Found on the object or below it when empty.
    eng::Ref<eng::Animator> animator;
    HeroAnimationSets animCtrl;
    bool weaponDrawn = false;  // Start draws it; take-off holsters it

    eng::Rigidbody* body() const;
    eng::CapsuleCollider* capsule() const;
    // The animator takes this set (parameters are kept); an empty set is ignored.
    void SwitchAnimationSet(const eng::AnimatorControllerPtr& set);
    bool UsesAnimationSet(const eng::AnimatorControllerPtr& set) const;
    void DrawWeapon() { weaponDrawn = true; }
    void HolsterWeapon() { weaponDrawn = false; }

    // The camera's forward and right vectors flattened onto the ground plane (unit length); the
    // hero's own when there is no camera.
    eng::Vec3 CameraForwardFlat() const;
    eng::Vec3 CameraRightFlat() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  protected:
    // One physics step of a state. Climb, Swim and PhysX walk like Base (the kit has no climbing,
    // swimming or ragdoll; the states exist so a game can report them).
    virtual void BaseStep(float dt);
    virtual void FlyStep(float dt);
    virtual void CombatStep(float dt);

    // Building blocks for the steps.
    void ReadInputs();
    bool ProbeGround();
    void DriveAnimator(float dt);
    // Walks by h and v relative to the camera; turns towards the walking direction, or keeps facing
    // the camera's direction when faceCamera is set (aiming); jumps on doJump when grounded.
    void MoveOnFoot(float dt, bool faceCamera);
    // Gravity off, the "Jump" flag on, straight up at 5, the given set, weapon holstered, state Fly.
    void BeginFlight(const eng::AnimatorControllerPtr& set);
    // Gravity on, drag back to baseDrag, the given set, state Base.
    void EndFlight(const eng::AnimatorControllerPtr& set);
    void ApplyFlyDrag();
    // Turns about the hero's up axis by mX.
    void FlyTurn(float dt);
    // Flies along the hero's right × h plus the camera's forward × v at flySpeed; on the ground
    // while moving, hops back up after 0.6 s.
    void FlyMove(float dt);
    // Turns the hero's yaw towards a flat direction by at most maxDegrees.
    void TurnTowards(eng::Vec3 flatDir, float maxDegrees);

  private:
    bool atEdge_ = false;
    float edgeTime_ = 0.f;
    eng::Ref<eng::Rigidbody> body_;
    eng::Ref<eng::CapsuleCollider> capsule_;
    bool lastDoCombat_ = false;
};

}  // namespace kits
