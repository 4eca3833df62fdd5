#include "game/levels/HiestHandler.h"

void HiestHandler::OnEnable() {}
void HiestHandler::PoliceStationHandling() {}
void HiestHandler::ShowPickingPosition() {}
eng::Routine HiestHandler::PoliceStation() {
    co_return;
}
