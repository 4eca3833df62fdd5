/*
 * A press announces the launcher as busy, then starts two independent routines: one announces it
 * ready after the wait, the other starts the sound at once and spawns the missile a frame later.
 */
#include "game/weapons/LauncherMechanics_Handler.h"

#include "game/frontend/SoundManager.h"

void LauncherMechanics_Handler::rocketLauncher_Clicked() {
    if (SetRocketButton.HasSubscribers()) SetRocketButton.Raise(false);
    StartRoutine(Rearm());
    StartRoutine(Launch());
}

eng::Routine LauncherMechanics_Handler::Rearm() {
    co_await eng::Seconds(10);
    if (SetRocketButton.HasSubscribers()) SetRocketButton.Raise(true);
}

eng::Routine LauncherMechanics_Handler::Launch() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->SetRocketFiredSound(true);
    co_await eng::NextFrame();
    eng::GameObject* templ = rocket.get();
    eng::GameObject* spawnPoint = rocketSpawn_Point.get();
    if (!templ || !spawnPoint) co_return;
    // The place comes from the spawn point, but the heading from the template.
    eng::GameObject* copy =
        eng::Instantiate(templ, spawnPoint->transform().position(), templ->transform().rotation());
    copy->SetActive(true);
}
