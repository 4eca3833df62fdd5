// Swaps the lying person of the current level for the same person in the robot's hands; called by the
// pick-up's authored events.
#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"

class PersonSwitchingHandler : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> level2LyingPerson, level2PersonInHand;    // level 1
    eng::Ref<eng::GameObject> level5LyingPerson, level5PersonInHand;    // level 2
    eng::Ref<eng::GameObject> level3LyingPerson, level3PersonInHand;    // level 4
    eng::Ref<eng::GameObject> level4LyingPerson, level4PersonInHand;    // level 6
    eng::Ref<eng::GameObject> level6LyingPerson, level6PersonInHand;    // level 7
    eng::Ref<eng::GameObject> level1LyingPerson, level1PersonInHand;    // level 9
    eng::Ref<eng::GameObject> level8LyingPerson, level8PersonInHand;    // level 11
    eng::Ref<eng::GameObject> level9LyingPerson, level9PersonInHand;    // level 12
    eng::Ref<eng::GameObject> level13LyingPerson, level13PersonInHand;  // level 13
    eng::Ref<eng::GameObject> level14LyingPerson1, level14LyingPerson2, level14PersonInHand;
    eng::Ref<eng::GameObject> level15LyingPerson1, level15LyingPerson2, level15PersonInHand;
    eng::Ref<eng::GameObject> level16LyingPerson1, level16LyingPerson2, level16PersonInHand;
    int32_t currentLevel = 0;

    // Authored-event operations.
    void SwitchPersons();
    void HidePersonInHand();
};
