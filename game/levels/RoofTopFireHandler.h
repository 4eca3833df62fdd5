// The burning-building mission: after the fire crews arrive the trapped person is offered for rescue.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class RoofTopFireHandler : public eng::Behaviour {
  public:
    static inline eng::Event<RoofTopFireHandler> ShowLevelObjective{"RoofTopFireHandler.ShowLevelObjective"};

    eng::Ref<eng::GameObject> pickingPoint;
    eng::Ref<eng::GameObject> cutSceneCam;
    eng::Ref<eng::GameObject> dummyAmbulance;
    eng::Ref<eng::GameObject> dummyFireCar;
    eng::Ref<eng::GameObject> realAmbulance;
    eng::Ref<eng::GameObject> realFireCar;
    eng::Ref<eng::GameObject> characters;
    float delay = 5.f;

    void Start() override;

  private:
    eng::Routine BuildingOnFire();
};
