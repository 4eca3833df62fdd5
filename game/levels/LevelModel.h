// One level's authored record: what kind of level it is, where the player starts and picks up, how
// many enemies must die and which objective the dialog shows. Sits on child N of the level handler.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"

// What sort of level a record describes, for the parts of the game that play levels differently.
// The defaults are those of a plain story level on foot.
struct LevelKinds {
    bool car = false;           // starts in the ground car and has no pedestrians
    bool battle = false;        // a robot battle in waves that no kill count ends
    bool timer = true;          // has a level clock
    bool flyingCar = false;     // the take-off button is offered once in the ground car
    bool landingZones = false;  // the flying car's landing zones offer the landing button
    float clockRate = 1.f;      // how fast the level clock drains, 1 the usual pace
    int32_t waveHeal = 20;      // health the robot gets for each battle wave it finishes
};

class LevelModel : public eng::Behaviour {
  public:
    bool isShootingLevel = false;
    bool isRescueLevel = false;
    std::string objectiveText;
    eng::Ref<eng::GameObject> startPosition;
    eng::Ref<eng::GameObject> pickingPosition;
    int32_t criminalCount = 0;
    bool isDualLevel = false;
    bool car = false;
    bool battle = false;
    bool timer = true;
    bool flyingCar = false;
    bool landingZones = false;
    float clockRate = 1.f;
    int32_t waveHeal = 20;

    LevelKinds kinds() const { return {car, battle, timer, flyingCar, landingZones, clockRate, waveHeal}; }
};
