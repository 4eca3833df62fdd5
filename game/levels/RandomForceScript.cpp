/*
 * Applies the push anew every frame; rb must be set.
 */
#include "game/levels/RandomForceScript.h"

#include "engine/physics/Rigidbody.h"

void RandomForceScript::Update() {
    rb->AddForce(transform().forward() * kForce);
}
