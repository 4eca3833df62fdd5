#include "game/levels/PersonHitHandler.h"

void PersonHitHandler::Awake() {}
void PersonHitHandler::Start() {}
eng::Routine PersonHitHandler::PersonHit() {
    co_return;
}
