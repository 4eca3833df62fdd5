#include "game/levels/TriosLevelHandler.h"

void TriosLevelHandler::OnEnable() {}
void TriosLevelHandler::ShowPickingPosition() {}
void TriosLevelHandler::ShowCriminals() {}
eng::Routine TriosLevelHandler::PoliceStationHandling() {
    co_return;
}
eng::Routine TriosLevelHandler::FadeInOutHandler() {
    co_return;
}
