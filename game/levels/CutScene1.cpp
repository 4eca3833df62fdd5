/*
 * Start launches one routine whose two waits set the scene's whole timing.
 */
#include "game/levels/CutScene1.h"

void CutScene1::Start() {
    StartRoutine(Sequence());
}

eng::Routine CutScene1::Sequence() {
    co_await eng::Seconds(1.0);
    fire->SetActive(true);
    co_await eng::Seconds(delay);
    gameObject()->SetActive(false);
}
