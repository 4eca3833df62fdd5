#include "game/levels/AccidentHandler.h"

void AccidentHandler::OnEnable() {}
eng::Routine AccidentHandler::Accident() {
    co_return;
}
