#include "game/levels/petrolPumpBlastHandler.h"

void petrolPumpBlastHandler::Start() {}
eng::Routine petrolPumpBlastHandler::BlastHandler() {
    co_return;
}
