// The pedestrian-hit mission: a person crosses the road and is struck by a car; then the injured
// person is offered for rescue and the traffic car drives again.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Animation;
class Animator;
}  // namespace eng
namespace kits {
class PathMover;
}

class PersonHitHandler : public eng::Behaviour {
  public:
    static inline eng::Event<PersonHitHandler> ShowLevelObjective{"PersonHitHandler.ShowLevelObjective"};

    eng::Ref<eng::GameObject> walkingPerson;  // a path mover and an animator with "Stumble"
    eng::Ref<eng::GameObject> pickingSpot;
    eng::Ref<eng::GameObject> cutSceneCam;
    std::vector<eng::Ref<eng::Animation>> wheelAnims;
    float hitDelay = 2.f;
    float walkingDelay = 1.f;
    eng::Ref<eng::GameObject> realInjuredPerson;
    eng::Ref<eng::GameObject> trafficCar;
    // Taken on the first frame.
    eng::Ref<eng::Animator> walk;
    eng::Ref<kits::PathMover> walkingPersonMovement;

    void Awake() override;
    void Start() override;

  private:
    eng::Routine PersonHit();
};
