// The broken-down ambulance mission: the ambulance sputters to a halt, its crew gets out with the
// patient, and the objective is asked for.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace kits {
class PathMover;
}

class AmbulanceHandler : public eng::Behaviour {
  public:
    static inline eng::Event<AmbulanceHandler> ShowLevelObjective{"AmbulanceHandler.ShowLevelObjective"};

    eng::Ref<eng::GameObject> patient;
    eng::Ref<eng::GameObject> ambulanceDriver;
    eng::Ref<eng::GameObject> cutSceneCam;
    eng::Ref<eng::GameObject> pickingSpot;
    eng::Ref<kits::PathMover> ambulance;  // the moving ambulance's path mover
    eng::Ref<eng::GameObject> dummyAmbulance;

    void Start() override;

  private:
    eng::Routine BreakDown();
};
