/*
 * Counting from the start, the robot replaces the car at four seconds and the object switches off
 * at seven.
 */
#include "game/levels/cutscene6Script.h"

void cutscene6Script::Start() {
    StartRoutine(Sequence());
}

eng::Routine cutscene6Script::Sequence() {
    co_await eng::Seconds(4.0);
    robo_animated->SetActive(true);
    car_dummy->SetActive(false);
    co_await eng::Seconds(3.0);
    gameObject()->SetActive(false);
}
