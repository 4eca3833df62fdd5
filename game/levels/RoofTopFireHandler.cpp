/*
 * Waits out the delay, then swaps the cut-scene's camera and dummy vehicles for the playable
 * scene, and raises the objective once everything is in place.
 */
#include "game/levels/RoofTopFireHandler.h"

#include "game/levels/MissionSteps.h"

using missions::Show;

void RoofTopFireHandler::Start() {
    StartRoutine(BuildingOnFire());
}

eng::Routine RoofTopFireHandler::BuildingOnFire() {
    co_await eng::Seconds(delay);
    Show(cutSceneCam, false);
    Show(dummyAmbulance, false);
    Show(dummyFireCar, false);
    Show(characters, true);
    Show(realAmbulance, true);
    Show(realFireCar, true);
    Show(pickingPoint, true);
    ShowLevelObjective.Raise();
}
