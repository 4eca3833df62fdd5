#include "game/levels/AmbulanceHandler.h"

void AmbulanceHandler::Start() {}
eng::Routine AmbulanceHandler::BreakDown() {
    co_return;
}
