#include "game/levels/RoofTopFireHandler.h"

void RoofTopFireHandler::Start() {}
eng::Routine RoofTopFireHandler::BuildingOnFire() {
    co_return;
}
