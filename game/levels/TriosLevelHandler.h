// The hostage mission: its opening scene asks for the objective; later it moves the pick-up point.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class TriosLevelHandler : public eng::Behaviour {
  public:
    // Raised at the end of the mission's opening scene, only when subscribed.
    static inline eng::Event<> ShowLevelObjective{"TriosLevelHandler.ShowLevelObjective"};

    // Raised while the screen is black, with the second pick-up point.
    static inline eng::Event<eng::GameObject*> SetPickUpPosition{"TriosLevelHandler.SetPickUpPosition"};
    static inline eng::Event<> OnExitPickingPosition{"TriosLevelHandler.OnExitPickingPosition"};
};
