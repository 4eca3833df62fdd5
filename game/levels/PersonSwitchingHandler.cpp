/*
 * Maps the current level number to its set of authored objects, hides whichever figures lie on the
 * ground and shows the one in the hands. The level is read afresh from GameConstants at each call,
 * so nothing needs to be set up beforehand.
 */
#include "game/levels/PersonSwitchingHandler.h"

#include <initializer_list>

#include "game/levels/MissionSteps.h"
#include "game/state/GameConstants.h"

using missions::Show;

void PersonSwitchingHandler::SwitchPersons() {
    currentLevel = GameConstants::currentLevel;
    using Ref = eng::Ref<eng::GameObject>;
    // Takes pointers because a level may have one or two lying figures, and an initializer list of
    // references would copy each one. Unset references are skipped by Show.
    auto swap = [](std::initializer_list<const Ref*> lying, const Ref& inHand) {
        for (const Ref* r : lying) Show(*r, false);
        Show(inHand, true);
    };
    // The objects are named after the order they were made in, not after the level that uses them.
    switch (currentLevel) {
        // The numbers differ in most cases: level 1 uses the level2 objects and level 9 the level1
        // objects. From 13 on they agree.
        case 1:
            swap({&level2LyingPerson}, level2PersonInHand);
            break;
        case 2:
            swap({&level5LyingPerson}, level5PersonInHand);
            break;
        case 4:
            swap({&level3LyingPerson}, level3PersonInHand);
            break;
        case 6:
            swap({&level4LyingPerson}, level4PersonInHand);
            break;
        case 7:
            swap({&level6LyingPerson}, level6PersonInHand);
            break;
        case 9:
            swap({&level1LyingPerson}, level1PersonInHand);
            break;
        case 11:
            swap({&level8LyingPerson}, level8PersonInHand);
            break;
        case 12:
            swap({&level9LyingPerson}, level9PersonInHand);
            break;
        case 13:
            swap({&level13LyingPerson}, level13PersonInHand);
            break;
        case 14:
            // Two people lie here, but a single figure stands for them in the hands.
            swap({&level14LyingPerson1, &level14LyingPerson2}, level14PersonInHand);
            break;
        case 15:
            swap({&level15LyingPerson1, &level15LyingPerson2}, level15PersonInHand);
            break;
        case 16:
            swap({&level16LyingPerson1, &level16LyingPerson2}, level16PersonInHand);
            break;
        // Levels without a case, such as 3 or 5, keep their objects as they are.
        default:
            break;
    }
}

// Affects the level 14 figure whatever the current level is.
void PersonSwitchingHandler::HidePersonInHand() {
    Show(level14PersonInHand, false);
}
