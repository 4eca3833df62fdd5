/*
 * Shows the level-fail dialogue whoever the killer was, if a HUD exists.
 */
#include "game/levels/PlayerDead.h"

#include "game/hud/GpUiManager.h"

void PlayerDead::OnDead(eng::GameObject* killer) {
    (void)killer;
    if (GpUiManager* hud = GpUiManager::instance.get()) hud->ShowLevelFailDialogue();
}
