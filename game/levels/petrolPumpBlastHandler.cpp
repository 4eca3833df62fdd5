/*
 * Sets off the blast and swaps the cars at once, holds for five seconds, then shows the pick-up
 * spot, switches off the cutscene camera and raises the objective event.
 */
#include "game/levels/petrolPumpBlastHandler.h"

#include "game/frontend/SoundManager.h"
#include "game/levels/MissionSteps.h"

using missions::Show;

void petrolPumpBlastHandler::Start() {
    StartRoutine(BlastHandler());
}

eng::Routine petrolPumpBlastHandler::BlastHandler() {
    Show(explosionParticles, true);
    if (SoundManager* s = SoundManager::instance.get()) s->PlayBlastSound();
    Show(damagedCar, true);
    Show(repairedCar, false);
    co_await eng::Seconds(5);
    Show(pickingSpot, true);
    Show(cutSceneCam, false);
    ShowLevelObjective.Raise();
}
