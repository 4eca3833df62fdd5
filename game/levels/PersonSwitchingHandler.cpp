#include "game/levels/PersonSwitchingHandler.h"

void PersonSwitchingHandler::SwitchPersons() {}
void PersonSwitchingHandler::HidePersonInHand() {}
