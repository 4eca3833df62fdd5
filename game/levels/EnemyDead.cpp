#include "game/levels/EnemyDead.h"

#include "engine/core/Log.h"
#include "game/gameplay/GamePlayManager.h"
#include "kits/flight/FlightPlayerControl.h"

void EnemyDead::OnDead(eng::GameObject* killer) {
    if (!killer) return;
    // Scenery, another enemy or a wreck falling on it is no kill of the player's.
    if (!killer->GetComponentInChildren<kits::FlightPlayerControl>(true)) return;
    eng::Log::Info("Yes");
    GamePlayManager::EnemyDied();
}
