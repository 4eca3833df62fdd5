#include "game/weapons/RocketDamage_AreaHandler.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/frontend/SoundManager.h"
#include "game/levels/CharacterDamage.h"
#include "kits/flight/DamageManager.h"

void RocketDamage_AreaHandler::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* entering = other.gameObject();
    if (!entering || !entering->CompareTag("Rocket")) return;
    if (isEnemy) {
        eng::GameObject* self = gameObject();
        if (CharacterDamage* health = self->GetComponentInParent<CharacterDamage>()) {
            health->ApplyDamage(200.f, eng::Vec3(0.f), eng::Vec3(0.f), self, true, false, nullptr, 0.f);
        } else if (auto* craft = self->GetComponentInParent<kits::DamageManager>()) {
            // An aircraft has the flight kit's damage manager instead of a character's health.
            craft->ApplyDamage(200.f, self);
        } else {
            eng::Log::Warning("RocketDamage_AreaHandler: " + self->path() + " has no health to damage");
        }
    }
    RemoveMissile(entering);
}

void RocketDamage_AreaHandler::RemoveMissile(eng::GameObject* missile) {
    if (auto* mesh = missile->GetComponent<eng::MeshRenderer>()) mesh->SetEnabled(false);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayBlastSound();
    // A second of game time, kept by the engine rather than by a routine of this volume: the enemy
    // the volume belongs to may die of this very hit and go inactive, which would end a routine.
    eng::Destroy(missile, 1.f);
}
