#include "game/hud/RescueStatus.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/hud/GoalGuide.h"
#include "game/hud/GpUiManager.h"
#include "game/hud/GuidePoint.h"
#include "game/levels/FinalSpotHandler.h"
#include "game/levels/LevelHandler.h"
#include "game/levels/PickUpHandler.h"
#include "game/state/GameConstants.h"

namespace {
bool InWorld(const eng::Ref<eng::GameObject>& r) {
    eng::GameObject* o = r.get();
    return o && o->activeInHierarchy();
}

void SetShown(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* o = r.get(); o && o->activeSelf() != on) o->SetActive(on);
}

// The rescue point of the level being played: the record's own "PickUpPoint" first, as the missions
// name it, else any pick-up handler under the record.
PickUpHandler* PickUpOfLevel() {
    LevelModel* record = LevelHandler::RecordFor(GameConstants::currentLevel);
    if (!record) return nullptr;
    if (eng::GameObject* point = record->gameObject()->FindChild("PickUpPoint"))
        if (auto* handler = point->GetComponent<PickUpHandler>()) return handler;
    return record->gameObject()->GetComponentInChildren<PickUpHandler>(true);
}

// The marker's reading when it marks the same goal as the step: in the car it is the way along the
// streets, and the line says the same number rather than a second, straight one. Worked out for this
// frame's position, as the marker does after it. -1 otherwise (the marker on an enemy or a landing
// zone, or no marker).
float MarkerMetres(RescueStatus::Step step, const eng::GameObject& player) {
    const GoalGuide* guide = GoalGuide::instance.get();
    if (!guide || !guide->isActiveAndEnabled()) return -1.f;
    const GoalGuide::Goal same = step == RescueStatus::Step::Reach   ? GoalGuide::Goal::PickUp
                                 : step == RescueStatus::Step::Carry ? GoalGuide::Goal::Destination
                                                                     : GoalGuide::Goal::None;
    if (same == GoalGuide::Goal::None || guide->goal() != same) return -1.f;
    const GuidePoint::Kind kind =
        same == GoalGuide::Goal::PickUp ? GuidePoint::Kind::PickUp : GuidePoint::Kind::Destination;
    // The marker goes to the first point of its kind.
    for (const GuidePoint* g : GuidePoint::All())
        if (g->kind == kind)
            return guide->Reading(*g, player.transform().position(), &player == guide->car.get());
    return -1.f;
}

FinalSpotHandler* FinalSpotOf(const PickUpHandler* pickUp) {
    eng::GameObject* spot = pickUp ? pickUp->finalSpot.get() : nullptr;
    return spot ? spot->GetComponent<FinalSpotHandler>() : nullptr;
}
}  // namespace

RescueStatus::Panel RescueStatus::Shown() const {
    if (LevelHandler::CurrentKinds().battle) return Panel::Battle;
    const LevelModel* record = LevelHandler::RecordFor(GameConstants::currentLevel);
    if (!record) return Panel::Kills;
    if (record->isDualLevel) {
        // Kills come first on a dual level; the rescue takes over once they are done, or as soon as the
        // mission puts the injured within reach.
        const GamePlayManager* hub = GamePlayManager::instance.get();
        const bool killsDone =
            hub && hub->totalEnemiesToKill > 0 && hub->enemiesKilledSoFar >= hub->totalEnemiesToKill;
        const PickUpHandler* pickUp = PickUpOfLevel();
        const bool pickUpOpen = pickUp && (pickUp->once || pickUp->gameObject()->activeInHierarchy());
        return killsDone || pickUpOpen ? Panel::Rescue : Panel::Kills;
    }
    return record->isRescueLevel ? Panel::Rescue : Panel::Kills;
}

RescueStatus::Step RescueStatus::CurrentStep() const {
    const PickUpHandler* pickUp = PickUpOfLevel();
    if (!pickUp || !pickUp->once) return Step::Reach;
    if (const FinalSpotHandler* spot = FinalSpotOf(pickUp); spot && spot->once) return Step::Delivered;
    // The HUD holds the pick-up controls from arriving at the point until the person is in the hands.
    if (const GpUiManager* h = hud.get(); h && h->inPickingPosition) return Step::PickUp;
    return Step::Carry;
}

std::string RescueStatus::LineFor(Step step, float metres) {
    const std::string distance = metres < 0.f ? "" : "  " + std::to_string(std::lround(metres)) + " m";
    switch (step) {
        case Step::Reach:
            return "REACH THE INJURED" + distance;
        case Step::PickUp:
            return "PICK UP THE INJURED";
        case Step::Carry:
            return "CARRY TO THE HOSPITAL" + distance;
        case Step::Delivered:
            return "DELIVERED";
    }
    return "";
}

eng::GameObject* RescueStatus::InPlay() const {
    for (const eng::Ref<eng::GameObject>* r : {&robot, &flyingCar, &groundCar})
        if (InWorld(*r)) return r->get();
    return nullptr;
}

eng::GameObject* RescueStatus::Target(Step step) const {
    PickUpHandler* pickUp = PickUpOfLevel();
    if (!pickUp) return nullptr;
    if (step == Step::Reach) return pickUp->gameObject();
    if (step == Step::Carry) return pickUp->finalSpot.get();
    return nullptr;
}

void RescueStatus::Refresh() {
    const Panel panel = Shown();
    // Battles put their wave panel in the counter's place themselves. Kills are counted only against a
    // target: the tutorial, which has none, would read "0/0".
    const GamePlayManager* hub = GamePlayManager::instance.get();
    const bool target = hub && hub->totalEnemiesToKill > 0;
    if (panel != Panel::Battle) SetShown(killCounter, panel == Panel::Kills && target);
    SetShown(rescuePanel, panel == Panel::Rescue);
    if (panel == Panel::Rescue)
        if (eng::Text* line = rescueLine.get()) {
            const Step step = CurrentStep();
            eng::GameObject* target = Target(step);
            // Between the robot and the car neither is in the world for a moment: the last reading stays.
            if (eng::GameObject* player = InPlay(); player && target) {
                const float marker = MarkerMetres(step, *player);
                lastMetres_ = marker >= 0.f ? marker
                                            : glm::distance(player->transform().position(),
                                                            target->transform().position());
            }
            line->text = LineFor(step, target ? lastMetres_ : -1.f);
        }
    const bool clock = LevelHandler::CurrentKinds().timer && !InWorld(tutorialRoot);
    LayOutBars(clock);
}

void RescueStatus::LayOutBars(bool withTimer) {
    eng::RectTransform* panel = bars.get();
    if (!panel) return;
    if (!laidOut_) {
        // The authored layout is the one with the clock; the closed-up one is worked out from it.
        barsY_ = panel->anchoredPosition.y;
        barsHeight_ = panel->sizeDelta.y;
        auto keep = [this](const std::vector<eng::Ref<eng::RectTransform>>& list) {
            for (const auto& r : list) {
                eng::RectTransform* rt = r.get();
                placed_.push_back({r, rt ? rt->anchoredPosition.y : 0.f});
            }
        };
        keep(rowsAbove);
        keep(rowsBelow);
        keep(underBars);
        laidOut_ = true;
    } else if (withTimer == withTimer_) {
        return;
    }
    withTimer_ = withTimer;
    SetShown(timerRow, withTimer);
    // Without the clock the panel keeps its top edge and loses one row; the rows inside close in on
    // the gap from both sides and what hangs under the panel moves up with its bottom edge.
    const float step = withTimer ? 0.f : rowStep;
    panel->anchoredPosition.y = barsY_ + step * 0.5f;
    panel->sizeDelta.y = barsHeight_ - step;
    const size_t above = rowsAbove.size(), below = rowsBelow.size();
    for (size_t i = 0; i < placed_.size(); ++i) {
        eng::RectTransform* rt = placed_[i].rt.get();
        if (!rt) continue;
        const float shift = i < above ? -step * 0.5f : i < above + below ? step * 0.5f : step;
        rt->anchoredPosition.y = placed_[i].y + shift;
    }
}
