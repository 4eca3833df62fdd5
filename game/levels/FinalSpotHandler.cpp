#include "game/levels/FinalSpotHandler.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/levels/MissionSteps.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstants.h"

namespace {
// The robot's controller sits on the object of the entering collider or on the body it belongs to.
// A "Player" without one (the flying car) has nothing to stop.
HeroCtrl* ControllerOf(eng::Collider& other) {
    if (HeroCtrl* c = other.gameObject()->GetComponent<HeroCtrl>()) return c;
    if (eng::Rigidbody* body = other.attachedRigidbody()) return body->gameObject()->GetComponent<HeroCtrl>();
    return nullptr;
}
}  // namespace

void FinalSpotHandler::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || once) return;
    once = true;
    if (HeroCtrl* ctrl = ControllerOf(other)) ctrl->SetEnabled(false);
    StartRoutine(CompleteLevel());
    CustomAnalytics::logDesignEvent("Level_Completed_No_" + std::to_string(GameConstants::currentLevel));
}

eng::Routine FinalSpotHandler::CompleteLevel() {
    co_await eng::Seconds(2);
    LevelCompleteHandler.Raise();
    missions::HideFigure(gameObject());
}
