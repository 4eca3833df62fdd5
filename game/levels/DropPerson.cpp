#include "game/levels/DropPerson.h"

void DropPerson::OnTriggerEnter(eng::Collider&) {}
