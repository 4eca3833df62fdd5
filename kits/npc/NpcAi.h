// The NPC kit's brain for an armed person on foot: idle until the player comes within sight range,
// then turns to them and walks up to a shooting distance (a short probe ahead steers it around
// walls), and stands and shoots from there. It drives the animator's bools "Idle", "Run" and
// "Attacking"; the gun fires while "Attacking" is set.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

namespace kits {

class NpcAi : public eng::Behaviour {
  public:
    enum class State { Idle, Chase, Attack };

    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::AudioSource> voice;
    // Whom it fights; when empty it looks for the active object tagged targetTag.
    eng::Ref<eng::GameObject> target;
    std::string targetTag = "Player";
    // Whom it fights when nobody active carries targetTag: the first active object with this tag and
    // a rigid body of its own (the player's vehicle, not the empty parent it sits under). Empty: nobody.
    std::string fallbackTag;

    float sightRange = 40.f;     // notices the target within this distance
    float shootDistance = 16.f;  // stops walking and shoots within this
    float loseRange = 70.f;      // a hunt ends beyond this
    float walkSpeed = 3.2f;      // metres a second
    float turnSpeed = 240.f;     // degrees a second
    float probeLength = 1.6f;    // how far ahead it looks for walls
    float probeHeight = 0.9f;    // chest height of the probe, above the feet
    int obstacleMask = ~0;       // what the probe and the ground snap treat as solid
    bool snapToGround = true;
    // While it shoots it sidesteps at this speed, changing side every strafeSwitch seconds; 0 stands.
    float strafeSpeed = 0.f;
    float strafeSwitch = 2.5f;

    // Set by the damage component: hit by the target while unaware.
    bool alerted = false;
    bool hunting = false;
    eng::Vec3 lastAttackDir{0.f};
    eng::Vec3 lastAttackerPos{0.f};
    bool lastAttackExplosion = false;
    double lastAttackTime = -1.0;

    State state() const { return state_; }
    // True once it has written its state to `a`: from then on, until something else writes them,
    // a's "Attacking" bool is exactly showsAttack(), read without a look-up by name.
    bool Shows(const eng::Animator* a) const;
    bool showsAttack() const { return shownState_ == State::Attack; }
    // True while it is after an object tagged "Player" (or its fallback tag).
    bool TargetIsPlayer() const;
    // Hunts `attacker` from now on, whatever the distance (up to loseRange).
    void TurnOn(eng::GameObject* attacker);
    // Stands still for good: no movement, no routines, animator to idle.
    void Stop();

    // Every NPC that is alive and switched on, in the order they registered.
    static const std::vector<eng::Ref<NpcAi>>& Registry();
    static void Unregister(NpcAi* npc);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void SetState(State s);
    eng::GameObject* CurrentTarget();
    eng::Vec3 SteerAround(eng::Vec3 wanted) const;

    State state_ = State::Idle;
    bool stopped_ = false;
    float strafeSide_ = 1.f;
    double strafeUntil_ = -1.0;
    double nextLook_ = -1.0;
    bool inSight_ = true;  // the last look along the line of fire found it clear
    double nextSightCheck_ =
        -1.0;  // game time of the next look  // after a look that found nobody, the game time of the next one
    // The animator the state was last written to, and that state: the bools change only with it.
    eng::Ref<eng::Animator> shownOn_;
    State shownState_ = State::Idle;
};

}  // namespace kits
