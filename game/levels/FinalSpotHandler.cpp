#include "game/levels/FinalSpotHandler.h"

void FinalSpotHandler::OnTriggerEnter(eng::Collider&) {}
eng::Routine FinalSpotHandler::CompleteLevel() {
    co_return;
}
