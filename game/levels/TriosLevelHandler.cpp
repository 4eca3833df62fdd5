/*
 * Enabling the object plays the opening cutscene with dummy figures, then shows the first real
 * civilian and pick-up point and raises the objective event. ShowCriminals starts the second half:
 * it shows the second civilian and runs the fade, which raises its two events in the dark. Both
 * halves are timed routines, so the game carries on during their waits.
 */
#include "game/levels/TriosLevelHandler.h"

#include "engine/ui/Image.h"
#include "game/levels/MissionSteps.h"
#include "kits/path/PathMover.h"

using missions::Show;

namespace {
// Gives null when the parent is gone or has too few children, so callers can skip that figure. The
// index must not be negative.
eng::GameObject* ChildOf(const eng::Ref<eng::GameObject>& parent, int index) {
    eng::GameObject* p = parent.get();
    return p && index < p->childCount() ? p->GetChild(index) : nullptr;
}
}  // namespace

void TriosLevelHandler::OnEnable() {
    StartRoutine(PoliceStationHandling());
}

void TriosLevelHandler::ShowPickingPosition() {
    Show(pickingPosition2, true);
}

void TriosLevelHandler::ShowCriminals() {
    StartRoutine(FadeInOutHandler());
    Show(realCivilian2, true);
}

eng::Routine TriosLevelHandler::PoliceStationHandling() {
    Show(realCriminals, false);
    Show(dummyCriminals, true);
    Show(cutSceneCam, true);
    // The three waits add up to delayTime: with 4 they are 1.5 + 1 + 1.5 seconds. This needs a
    // delayTime of at least 2.5.
    co_await eng::Seconds(delayTime - 2.5f);
    missions::PlayClip(ChildOf(dummyCivilians, 0), "GotShot");
    co_await eng::Seconds(1);
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* criminal = ChildOf(dummyCriminals, i);
        if (!criminal) continue;
        if (auto* mover = criminal->GetComponent<kits::PathMover>()) mover->StartMoving();
        missions::PlayClip(criminal, "run");
    }
    co_await eng::Seconds(1.5);
    Show(cutSceneCam, false);
    Show(dummyCriminals, false);
    Show(dummyCivilians, false);
    Show(pickingPosition1, true);
    Show(realCivilian, true);
    ShowLevelObjective.Raise();
}

eng::Routine TriosLevelHandler::FadeInOutHandler() {
    // The image is looked up again after every wait: a reload may have taken it.
    eng::Image* image = blackImage.get();
    if (!image) co_return;
    image->gameObject()->SetActive(true);
    temp.a = 0.f;
    image->color = temp;
    co_await eng::Seconds(0.5);
    while (temp.a <= 0.9f) {
        if (!(image = blackImage.get())) co_return;
        // Alpha is read back from the image, and temp carries it to the loop test. Steps of 0.1
        // every 0.05 s take about half a second.
        temp = image->color;
        temp.a += fadeAmount;
        image->color = temp;
        co_await eng::Seconds(fadeDelay);
    }
    // The screen is black: the pick-up moves to the second hostage unseen.
    OnExitPickingPosition.Raise();
    SetPickUpPosition.Raise(pickingPosition2.get());
    co_await eng::Seconds(1);
    while (temp.a >= 0.01f) {
        if (!(image = blackImage.get())) co_return;
        temp = image->color;
        temp.a -= fadeAmount;
        image->color = temp;
        co_await eng::Seconds(fadeDelay);
    }
    if ((image = blackImage.get())) image->gameObject()->SetActive(false);
}
