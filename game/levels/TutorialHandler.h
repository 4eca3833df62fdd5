// The first level's guided steps: walking, then flying; it freezes the joystick between steps.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class TutorialHandler : public eng::Behaviour {
  public:
    static inline eng::Event<> DisableJoyStick{"TutorialHandler.DisableJoyStick"};
    static inline eng::Event<> LevelCompleteHandler{"TutorialHandler.LevelCompleteHandler"};
};
