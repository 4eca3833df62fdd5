#include "game/levels/EnemyDead.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/hud/HitFeedback.h"
#include "kits/flight/DamageManager.h"
#include "kits/flight/FlightPlayerControl.h"

namespace {

bool ThePlayers(const eng::GameObject* o) {
    return o && o->GetComponentInChildren<kits::FlightPlayerControl>(true);
}

}  // namespace

void EnemyDead::OnDead(eng::GameObject* killer) {
    if (!killer) return;
    bool credited = ThePlayers(killer);
    if (!credited)
        if (const auto* health = GetComponent<kits::DamageManager>())
            credited = ThePlayers(health->lastAttacker()) &&
                       eng::Time::timeD() - health->lastAttackTime() <= creditSeconds;
    if (!credited) {
        eng::Log::Info("EnemyCrashed");
        HitFeedback::Say("ENEMY CRASHED");
        return;
    }
    eng::Log::Info("Yes");
    GamePlayManager::EnemyDied();
}
