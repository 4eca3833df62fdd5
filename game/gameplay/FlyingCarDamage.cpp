#include "game/gameplay/FlyingCarDamage.h"

#include "game/gameplay/GamePlayManager.h"
#include "game/state/GameConstants.h"
#include "kits/flight/FlightPlayerControl.h"

bool FlyingCarDamage::TakesDamage() const {
    // As with the robot: once a dialog has closed the level, a stray round must not reopen it.
    return !GameConstants::levelComplete && !GameConstants::levelFailed;
}

void FlyingCarDamage::OnDamaged(float) {
    if (HP <= 0.f || !GetComponent<kits::FlightPlayerControl>()) return;
    if (GamePlayManager* hub = GameManager.get()) hub->JethealthBar();
}

void FlyingCarDamage::OnDestroyed() {
    GameConstants::reasonOfFailure = 1;
}
