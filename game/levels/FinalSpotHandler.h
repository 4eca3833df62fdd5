// The destination of a rescue: reaching it wins the level.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class FinalSpotHandler : public eng::Behaviour {
  public:
    static inline eng::Event<> LevelCompleteHandler{"FinalSpotHandler.LevelCompleteHandler"};

    bool once = false;
};
