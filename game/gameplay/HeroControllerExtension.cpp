#include "game/gameplay/HeroControllerExtension.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/state/GameConstants.h"

void HeroControllerExtension::ApplyDamage(float damage) {
    // A level that has ended takes no more hits.
    if (GameConstants::levelComplete || GameConstants::levelFailed) return;
    // A fallen robot takes no more hits: each would report 0 again and run the death once more.
    if (healthLeft <= 0.f) return;
    healthLeft = std::max(healthLeft - damage, 0.f);
    NormalizedHealthLeft.Raise(normalizeHealth());
    // The last hit switches the robot off (its death scene stands in): nothing rings on it then.
    if (eng::AudioSource* hit = metalSound.get(); hit && hit->gameObject()->activeInHierarchy()) hit->Play();
}

void HeroControllerExtension::AddHealth(float amount) {
    healthLeft = std::min(healthLeft + amount, totalHealth);
    NormalizedHealthLeft.Raise(normalizeHealth());
}

void HeroControllerExtension::ShowWeaponary() {
    for (auto* weapon : {&miniGun, &miniGun2, &rocketLauncher})
        if (eng::GameObject* o = weapon->get()) o->SetActive(true);
}

void HeroControllerExtension::SetFlyParticles(bool value) {
    for (auto& p : flyParticles)
        if (eng::GameObject* o = p.get()) o->SetActive(value);
}

void HeroControllerExtension::pickupAnimHandler() {
    if (HeroCtrl* ctrl = GetComponent<HeroCtrl>()) {
        // Ends what HeroCtrl::PickUpPerson began: the flag it set is cleared, then the carrying
        // animation set goes in.
        ctrl->SetPickUpAnimValue(false);
        ctrl->ChangeAnimator();
    }
}

void HeroControllerExtension::HasPickedUp() {
    HasPickedUpPerson.Raise();
}
void HeroControllerExtension::SwitchPersonInHand() {
    SwitchPersons.Raise();
}
void HeroControllerExtension::HandleLandingEffect() {
    OnLandingEffect.Raise();
}
