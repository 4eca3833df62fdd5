// The robot-battle levels: waves of enemy robots; each wave sends its size as the kill target.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class RobotBattleHandler : public eng::Behaviour {
  public:
    static inline eng::Event<int> SetEnemiesToKill{"RobotBattleHandler.SetEnemiesToKill"};
    static inline eng::Event<> ShowLevelObjective{"RobotBattleHandler.ShowLevelObjective"};
};
