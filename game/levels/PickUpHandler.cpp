#include "game/levels/PickUpHandler.h"

void PickUpHandler::OnTriggerEnter(eng::Collider&) {}
