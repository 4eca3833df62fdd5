/*
 * Plays the accident as one timed routine and then hands over to the rescue. Awake clears the
 * traffic car away, Start finds the walker's mover and animator, and PersonHit uses them. With the
 * default delays the person sets off at 1 s, is struck at 3 s and is replaced by the injured one
 * at 9 s.
 */
#include "game/levels/PersonHitHandler.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "game/frontend/SoundManager.h"
#include "game/levels/MissionSteps.h"
#include "kits/path/PathMover.h"

using missions::Show;

void PersonHitHandler::Awake() {
    // The passing traffic car keeps off the street while the accident plays.
    Show(trafficCar, false);
}

void PersonHitHandler::Start() {
    if (eng::GameObject* person = walkingPerson.get()) {
        walkingPersonMovement = person->GetComponent<kits::PathMover>();
        eng::Animator* animator = person->GetComponent<eng::Animator>();
        walk = animator ? animator : person->GetComponentInChildren<eng::Animator>(true);
    }
    // Started last, because the routine works with the two references taken above.
    StartRoutine(PersonHit());
}

eng::Routine PersonHitHandler::PersonHit() {
    co_await eng::Seconds(walkingDelay);
    if (kits::PathMover* m = walkingPersonMovement.get()) m->StartMoving();
    co_await eng::Seconds(hitDelay);
    if (kits::PathMover* m = walkingPersonMovement.get()) m->Stop();
    if (SoundManager* s = SoundManager::instance.get()) s->PlayOuchSound();
    if (eng::Animator* a = walk.get()) a->SetBool("Stumble", true);
    for (auto& wheels : wheelAnims)
        if (eng::Animation* a = wheels.get()) a->Stop();
    // Leaves the stumble time to play out before the camera and the walker are taken away.
    co_await eng::Seconds(6);
    Show(cutSceneCam, false);
    Show(pickingSpot, true);
    Show(realInjuredPerson, true);
    Show(walkingPerson, false);
    ShowLevelObjective.Raise();
    Show(trafficCar, true);
}
