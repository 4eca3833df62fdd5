/*
 * Runs the breakdown scene once as a timed routine: the ambulance stalls, stops, and is then
 * replaced by the crew, the patient and a standing ambulance before ShowLevelObjective is raised.
 */
#include "game/levels/AmbulanceHandler.h"

#include "game/frontend/SoundManager.h"
#include "game/levels/MissionSteps.h"
#include "kits/path/PathMover.h"

using missions::Show;

void AmbulanceHandler::Start() {
    StartRoutine(BreakDown());
}

eng::Routine AmbulanceHandler::BreakDown() {
    co_await eng::Seconds(5);
    if (SoundManager* s = SoundManager::instance.get()) s->SetIgnitionFailureSound(true);
    // Two short stalls before the engine dies.
    if (kits::PathMover* m = ambulance.get()) m->Pause(0.2f);
    // The wait outlasts the 0.2 s stall, so the two stalls stay apart; the final stop falls at
    // about 5.8 s and the swap at 8.8 s.
    co_await eng::Seconds(0.4);
    if (kits::PathMover* m = ambulance.get()) m->Pause(0.2f);
    co_await eng::Seconds(0.4);
    if (kits::PathMover* m = ambulance.get()) m->Stop();
    if (SoundManager* s = SoundManager::instance.get()) s->SetIgnitionFailureSound(false);
    co_await eng::Seconds(3);
    Show(cutSceneCam, false);
    Show(patient, true);
    Show(ambulanceDriver, true);
    Show(pickingSpot, true);
    Show(dummyAmbulance, true);
    if (kits::PathMover* m = ambulance.get()) m->gameObject()->SetActive(false);
    ShowLevelObjective.Raise();
}
