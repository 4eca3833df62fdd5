// An armed enemy's gun: every shot that hits the robot asks the hub to take health from it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class NPCAttack : public eng::Behaviour {
  public:
    static inline eng::Event<float> ConsumePlayerHealth{"NPCAttack.ConsumePlayerHealth"};
};
