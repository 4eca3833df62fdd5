// The car-accident mission: a fast and a slow car collide at a crossing, a driver is left injured;
// then the wreck and the person to rescue replace the moving cars and the objective is asked for.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace kits {
class PathMover;
}

class AccidentHandler : public eng::Behaviour {
  public:
    // Raised at the end of the mission's opening scene, only when subscribed.
    static inline eng::Event<AccidentHandler> ShowLevelObjective{"AccidentHandler.ShowLevelObjective"};

    eng::Ref<eng::GameObject> fastCar;
    eng::Ref<eng::GameObject> slowCar;  // carries the path mover started at timeDelay
    eng::Ref<eng::GameObject> hitParticle;
    eng::Ref<eng::GameObject> dyingPerson;
    eng::Ref<eng::GameObject> damagedCar;
    eng::Ref<eng::GameObject> cutSceneCam;
    eng::Ref<eng::GameObject> dummySpot;
    float timeDelay = 2.f;
    float timeOfHit = 3.f;

    void OnEnable() override;

  private:
    eng::Routine Accident();
};
