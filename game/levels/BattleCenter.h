// Marks the middle of a robot battle's arena, where the fight is centred; `FixedFloor` says the arena
// floor is flat ground that does not move.
#pragma once

#include "engine/core/GameObject.h"

class BattleCenter : public eng::Behaviour {
  public:
    bool FixedFloor = true;
};
