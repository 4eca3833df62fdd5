#include "game/levels/waterCollideCheck.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/hud/GpUiManager.h"
#include "game/state/GameConstants.h"

void waterCollideCheck::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.collider || collision.collider->tag() != "Player") return;
    GpUiManager* hud = GpUiManager::instance.get();
    if (!hud) return;  // no HUD in this scene: nothing to show
    if (GameConstants::levelComplete || GameConstants::levelFailed) return;
    // The robot is lost in the water: the level ends as when it is destroyed, not with a dialog over a
    // level that runs on.
    GameConstants::reasonOfFailure = 1;
    eng::GameObject* entrant = collision.collider->gameObject();
    if (eng::Rigidbody* body = collision.collider->attachedRigidbody()) entrant = body->gameObject();
    if (auto* ctrl = entrant->GetComponent<HeroCtrl>()) ctrl->SetEnabled(false);
    hud->ShowLevelFailDialogue();
    if (eng::GameObject* map = hud->jetmap.get()) map->SetActive(false);
}
