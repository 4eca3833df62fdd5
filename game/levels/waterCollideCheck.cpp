/*
 * Opens the fail dialog and hides the map when a collider tagged "Player" hits this object; other
 * collisions change nothing.
 */
#include "game/levels/waterCollideCheck.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/hud/GpUiManager.h"

void waterCollideCheck::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.collider || collision.collider->tag() != "Player") return;
    GpUiManager* hud = GpUiManager::instance.get();
    if (!hud) return;  // no HUD in this scene: nothing to show
    hud->levelFailDialogue->SetActive(true);
    hud->jetmap->SetActive(false);
}
