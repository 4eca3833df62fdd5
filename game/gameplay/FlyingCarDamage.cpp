#include "game/gameplay/FlyingCarDamage.h"

#include <optional>

#include "game/gameplay/GamePlayManager.h"
#include "game/hud/HitFeedback.h"
#include "game/state/GameConstants.h"
#include "kits/flight/FlightPlayerControl.h"

bool FlyingCarDamage::TakesDamage() const {
    // As with the robot: once a dialog has closed the level, a stray round must not reopen it.
    return !GameConstants::levelComplete && !GameConstants::levelFailed;
}

void FlyingCarDamage::OnDamaged(float damage, eng::GameObject* source, bool knock) {
    if (!GetComponent<kits::FlightPlayerControl>()) return;
    // The bar follows the fatal hit down to empty too, so the player sees what ended the flight.
    if (GamePlayManager* hub = GameManager.get()) hub->JethealthBar();
    const float full = FullHP();
    const float share = full > 0.f ? damage / full : 1.f;
    if (knock) {
        HitFeedback::Scraped(share);
        return;
    }
    std::optional<eng::Vec3> from;
    if (source) from = source->transform().position();
    HitFeedback::CraftHit(share, from);
}

void FlyingCarDamage::OnDestroyed() {
    GameConstants::reasonOfFailure = 1;
}
