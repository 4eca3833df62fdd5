/*
 * isFiringMeteor links the trigger to the timer: SpawnMeteor sets it and Reload clears it, so
 * repeated stay callbacks cannot drop another meteor meanwhile.
 */
#include "game/levels/spwanMeteor.h"

#include "engine/physics/Collider.h"

void spwanMeteor::OnTriggerStay(eng::Collider& other) {
    if (other.tag() == "Player" && !isFiringMeteor) SpawnMeteor();
}

void spwanMeteor::SpawnMeteor() {
    eng::Instantiate(meteor.get(), spawnPoint->transform().position(), eng::Quat(1, 0, 0, 0));
    isFiringMeteor = true;
    StartRoutine(Reload());
}

eng::Routine spwanMeteor::Reload() {
    co_await eng::Seconds(kReloadSeconds);
    isFiringMeteor = false;
}
