// The destination of a rescue: the first time the player arrives it stops the robot, logs the
// completion and, 2 s later, wins the level.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Collider;
}

class FinalSpotHandler : public eng::Behaviour {
  public:
    static inline eng::Event<FinalSpotHandler> LevelCompleteHandler{"FinalSpotHandler.LevelCompleteHandler"};

    bool once = false;

    void OnTriggerEnter(eng::Collider& other) override;

  private:
    eng::Routine CompleteLevel();
};
