// One level's authored record: what kind of level it is, where the player starts and picks up, how
// many enemies must die and which objective the dialog shows. Sits on child N of the level handler.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"

class LevelModel : public eng::Behaviour {
  public:
    bool isShootingLevel = false;
    bool isRescueLevel = false;
    std::string objectiveText;
    eng::Ref<eng::GameObject> startPosition;
    eng::Ref<eng::GameObject> pickingPosition;
    int32_t criminalCount = 0;
    bool isDualLevel = false;
};
