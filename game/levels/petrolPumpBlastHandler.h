// The petrol-pump explosion mission: its opening scene ends by asking for the objective dialog.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class petrolPumpBlastHandler : public eng::Behaviour {
  public:
    // Raised at the end of the mission's opening scene, only when subscribed.
    static inline eng::Event<> ShowLevelObjective{"petrolPumpBlastHandler.ShowLevelObjective"};
};
