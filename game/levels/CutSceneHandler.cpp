/*
 * Start launches one routine that makes a single swap after its wait.
 */
#include "game/levels/CutSceneHandler.h"

void CutSceneHandler::Start() {
    StartRoutine(Sequence());
}

eng::Routine CutSceneHandler::Sequence() {
    co_await eng::Seconds(5.0);
    robotransform->SetActive(true);
    jet->SetActive(false);
}
