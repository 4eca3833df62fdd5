#include "game/levels/FinalSpotHandler.h"

#include <algorithm>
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
    if (HeroCtrl* ctrl = ControllerOf(other)) {
        ctrl->SetEnabled(false);
        // Switched off, the controller no longer brakes the robot: it would coast on for metres and
        // end outside the spot. It stops where it arrived (a fall keeps its speed down).
        if (auto* body = ctrl->gameObject()->GetComponent<eng::Rigidbody>()) {
            const eng::Vec3 v = body->velocity();
            body->SetVelocity(eng::Vec3(0.f, std::min(v.y, 0.f), 0.f));
        }
    }
    StartRoutine(CompleteLevel());
    CustomAnalytics::logDesignEvent("Level_Completed_No_" + std::to_string(GameConstants::currentLevel));
}

eng::Routine FinalSpotHandler::CompleteLevel() {
    co_await eng::Seconds(2);
    LevelCompleteHandler.Raise();
    missions::HideFigure(gameObject());
}
