/*
 * The push is drawn anew for each shell, so their flights can differ; a shell without a rigid body
 * gets none but is still removed by the routine Awake starts.
 */
#include "game/weapons/ShellRemover_Handler.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

void ShellRemover_Handler::Awake() {
    if (auto* body = GetComponent<eng::Rigidbody>())
        body->AddForce(transform().forward() * static_cast<float>(eng::Random::Range(40, 70)),
                       eng::ForceMode::Force);
    StartRoutine(RemoveLater());
}

eng::Routine ShellRemover_Handler::RemoveLater() {
    co_await eng::Seconds(0.5);
    eng::Destroy(gameObject());
}
