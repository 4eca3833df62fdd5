/*
 * Plays the accident scene as one timed routine, started whenever the object is enabled, and ends
 * it by swapping the moving cars for the aftermath and raising ShowLevelObjective.
 */
#include "game/levels/AccidentHandler.h"

#include "game/frontend/SoundManager.h"
#include "game/levels/MissionSteps.h"
#include "kits/path/PathMover.h"

using missions::Show;

void AccidentHandler::OnEnable() {
    StartRoutine(Accident());
}

eng::Routine AccidentHandler::Accident() {
    if (SoundManager* s = SoundManager::instance.get()) s->SetCarEngineSound(true);
    // timeOfHit counts from the slow car's start. With the defaults the car starts at 2 s, the
    // crash sounds at 4.5 s, the sparks show at 5 s and the swap comes at 6 s.
    co_await eng::Seconds(timeDelay);
    if (eng::GameObject* car = slowCar.get())
        if (auto* mover = car->GetComponent<kits::PathMover>()) mover->StartMoving();
    // The crash sound lands half a second before the sparks fly.
    co_await eng::Seconds(timeOfHit - 0.5f);
    if (SoundManager* s = SoundManager::instance.get()) {
        s->SetCarEngineSound(false);
        s->PlayCarCrashSound();
    }
    co_await eng::Seconds(0.5);
    Show(hitParticle, true);
    co_await eng::Seconds(1);
    Show(cutSceneCam, false);
    Show(damagedCar, true);
    Show(fastCar, false);
    Show(slowCar, false);
    Show(dyingPerson, true);
    Show(hitParticle, false);
    Show(dummySpot, true);
    ShowLevelObjective.Raise();
}
