// The petrol-pump explosion mission: the pump blows up, the car by it is wrecked and the injured
// attendant is offered for rescue.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class petrolPumpBlastHandler : public eng::Behaviour {
  public:
    static inline eng::Event<petrolPumpBlastHandler> ShowLevelObjective{
        "petrolPumpBlastHandler.ShowLevelObjective"};

    eng::Ref<eng::GameObject> explosionParticles;
    eng::Ref<eng::GameObject> repairedCar;
    eng::Ref<eng::GameObject> damagedCar;
    eng::Ref<eng::GameObject> pickingSpot;
    eng::Ref<eng::GameObject> cutSceneCam;

    void Start() override;

  private:
    eng::Routine BlastHandler();
};
