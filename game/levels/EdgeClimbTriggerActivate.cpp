/*
 * Whatever collider enters, triggerToActivate is enabled, and nothing here disables it again.
 */
#include "game/levels/EdgeClimbTriggerActivate.h"

#include "engine/physics/BoxCollider.h"

void EdgeClimbTriggerActivate::OnTriggerEnter(eng::Collider&) {
    triggerToActivate->SetEnabled(true);
}
