#include "game/frontend/LoadingHandler.h"

void LoadingHandler::Start() {
    StartRoutine(LoadIt());
}

eng::Routine LoadingHandler::LoadIt() {
    // The last step may leave the opacity a little below zero; the image stays active either way.
    while (LoadingLayer->color.a > 0.f) {
        LoadingLayer->color.a -= alphaDecreaseAmount;
        co_await eng::Seconds(0.05);
    }
}
