// The pedestrian-hit-by-a-car mission: its opening scene ends by asking for the objective dialog.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class PersonHitHandler : public eng::Behaviour {
  public:
    // Raised at the end of the mission's opening scene, only when subscribed.
    static inline eng::Event<> ShowLevelObjective{"PersonHitHandler.ShowLevelObjective"};
};
