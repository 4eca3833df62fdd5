// The flight kit's pilot for an enemy aircraft: it patrols a circle over the map, turns onto the
// player's craft (the active object tagged `targetTag`) once it comes within reach, closes in and
// fires its gun in bursts while the target sits in front of its nose, breaks away when it gets too
// close, and pulls up from anything ahead of it.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

namespace kits {

class FlightSystem;
class FlightGun;

class EnemyAircraftAi : public eng::Behaviour {
  public:
    enum class State { Patrol, Attack, BreakAway };

    eng::Ref<FlightSystem> craft;      // on this object when empty
    eng::Ref<FlightGun> gun;           // in this object's children when empty
    eng::Ref<eng::GameObject> target;  // when empty: the active object tagged targetTag
    std::string targetTag = "Player";

    eng::Vec3 patrolCentre{0.f, 0.f, 0.f};
    float patrolRadius = 90.f;
    float patrolAltitude = 80.f;
    float patrolSpeed = 20.f;
    float attackSpeed = 24.f;
    float detectRange = 240.f;
    float fireRange = 140.f;
    float fireCone = 8.f;        // degrees off the nose the target may be for a burst
    float breakDistance = 32.f;  // closer than this it turns away
    float breakTime = 3.f;
    float burstTime = 0.8f, burstPause = 1.8f;
    float minAltitude = 30.f;  // it does not dive below this (metres above the world's zero)
    float lookAhead = 45.f;    // how far ahead it watches for walls
    int obstacleMask = ~(1 << eng::LayerMask::kIgnoreRaycast);

    State state() const { return state_; }
    eng::GameObject* CurrentTarget() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Steer(eng::Vec3 wanted, float speed);
    eng::Vec3 PatrolPoint() const;
    void Shooting(bool inSights, float dt);

    State state_ = State::Patrol;
    float stateTime_ = 0.f;
    float burstClock_ = 0.f;
    eng::Vec3 breakDir_{0.f, 0.f, 1.f};
};

}  // namespace kits
