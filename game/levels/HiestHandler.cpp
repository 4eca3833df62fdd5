/*
 * OnEnable announces the objective and shows the real criminals straight away.
 * PoliceStationHandling starts the routine that ends the raid: it plays the officer's animation
 * where one is due, waits a frame, then trades the camera and dummies for the real figures and
 * announces the objective again.
 */
#include "game/levels/HiestHandler.h"

#include "engine/anim/Animation.h"
#include "game/levels/MissionSteps.h"
#include "game/state/GameConstants.h"

using missions::Show;

void HiestHandler::OnEnable() {
    ShowLevelObjective.Raise();
    Show(realCriminals, true);
}

void HiestHandler::PoliceStationHandling() {
    StartRoutine(PoliceStation());
}

void HiestHandler::ShowPickingPosition() {
    Show(pickingPosition, true);
}

eng::Routine HiestHandler::PoliceStation() {
    // Read once before the wait, so both level checks below agree even if currentLevel changes in
    // between.
    const int level = GameConstants::currentLevel;
    Show(realCriminals, true);
    // On levels 12 and 13 the officers live through the raid.
    if (isDualLevel && level != 12 && level != 13)
        if (eng::Animation* a = OfficerToDie.get()) a->Play("GotShot");
    co_await eng::NextFrame();
    Show(cutSceneCam, false);
    Show(dummyCriminals, false);
    Show(realCriminals, true);
    ShowLevelObjective.Raise();
    if (isDualLevel) {
        // Level 12 keeps its dummy officers standing beside the real ones.
        if (level != 12) Show(dummyOfficers, false);
        Show(realOfficers, true);
    }
}
