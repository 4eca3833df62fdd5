/*
 * One routine makes both swaps, at 3 s and 4.5 s, and ends the scene at 7.5 s.
 */
#include "game/levels/CutScene5Script.h"

void CutScene5Script::Start() {
    StartRoutine(Sequence());
}

eng::Routine CutScene5Script::Sequence() {
    co_await eng::Seconds(3.0);
    car_animated->SetActive(true);
    car_dummy->SetActive(false);
    co_await eng::Seconds(1.5);
    car_flying->SetActive(true);
    car_animated->SetActive(false);
    co_await eng::Seconds(3.0);
    gameObject()->SetActive(false);
}
