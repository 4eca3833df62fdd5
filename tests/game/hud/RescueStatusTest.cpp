// The status row by level kind: which of the kill counter (only with a target) and the rescue line shows,
// whether the TIME row is there (the bars closing up without it), and the rescue line as the rescue goes on.
#include <gmock/gmock.h>

#include <cmath>

#include "GameTest.h"
#include "HubRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/GoalGuide.h"
#include "game/hud/GuidePoint.h"
#include "game/hud/HintTimeout.h"
#include "game/hud/RescueStatus.h"
#include "game/levels/FinalSpotHandler.h"
#include "game/levels/PickUpHandler.h"

namespace {

using eng::GameObject;
using eng::Vec3;

class RescueStatusTest : public GameTest {
  protected:
    HubRig rig;
    GameObject* status = nullptr;
    GameObject* counter = nullptr;
    GameObject* panel = nullptr;
    eng::Text* line = nullptr;
    GameObject* timer = nullptr;
    eng::RectTransform* bars = nullptr;
    eng::RectTransform* health = nullptr;
    eng::RectTransform* stamina = nullptr;
    eng::RectTransform* map = nullptr;
    GameObject* tutorial = nullptr;
    PickUpHandler* pickUp = nullptr;
    FinalSpotHandler* finalSpot = nullptr;
    RescueStatus* rescue = nullptr;

    static eng::RectTransform* Row(GameObject* parent, const char* name, float y, float h = 36.f) {
        auto* rt = GameObject::Create(name, parent)->AddComponent<eng::RectTransform>();
        rt->anchoredPosition = {0.f, y};
        rt->sizeDelta = {510.f, h};
        return rt;
    }

    static GameObject* Trigger(const std::string& name, GameObject* parent, Vec3 at) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {4.f, 4.f, 4.f};
        return o;
    }

    // Level `level` as a record with a pick-up point at (0, 0, 0) and the hospital spot at (60, 0, 0).
    void Play(int level, bool rescueLevel, bool dual, bool pickUpActive = true) {
        GameConstants::currentLevel = level;
        LevelModel* record = LevelHandler::RecordFor(level);
        record->isRescueLevel = rescueLevel;
        record->isDualLevel = dual;
        record->isShootingLevel = !rescueLevel && !dual;
        record->gameObject()->SetActive(true);
        // The level is under way: its records are in the world, the handler's timeline left out.
        GameObject* records = record->gameObject()->parent();
        records->GetComponent<LevelHandler>()->SetEnabled(false);
        records->SetActive(true);
        GameObject* spot = Trigger("FinalSpot", record->gameObject(), {60.f, 0.f, 0.f});
        spot->SetActive(false);
        finalSpot = spot->AddComponent<FinalSpotHandler>();
        GameObject* point = Trigger("PickUpPoint", record->gameObject(), {0.f, 0.f, 0.f});
        point->SetActive(pickUpActive);
        pickUp = point->AddComponent<PickUpHandler>();
        pickUp->finalSpot = spot;
    }

    void SetUp() override {
        GameTest::SetUp();
        rig.Build();
        rig.player->transform().SetPosition({0.f, 0.f, -120.f});
        auto* body = rig.player->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        rig.player->AddComponent<eng::CapsuleCollider>()->center = {0.f, 1.f, 0.f};

        status = GameObject::Create("Status");
        status->SetActive(false);
        counter = GameObject::Create("KillCounter", status);
        panel = GameObject::Create("RescueStatus", status);
        panel->SetActive(false);
        line = GameObject::Create("Line", panel)->AddComponent<eng::Text>();
        bars = Row(status, "Bars", -115.f, 170.f);
        health = Row(bars->gameObject(), "Health", 48.f);
        timer = Row(bars->gameObject(), "Timer", 0.f)->gameObject();
        stamina = Row(bars->gameObject(), "Stamina", -48.f);
        map = Row(status, "Minimap", -390.f, 300.f);
        tutorial = GameObject::Create("Tutorial");
        tutorial->SetActive(false);

        rescue = status->AddComponent<RescueStatus>();
        rescue->killCounter = counter;
        rescue->rescuePanel = panel;
        rescue->rescueLine = line;
        rescue->hud = rig.ui->hud;
        rescue->bars = bars;
        rescue->timerRow = timer;
        rescue->rowsAbove.emplace_back(health);
        rescue->rowsBelow.emplace_back(stamina);
        rescue->underBars.emplace_back(map);
        rescue->robot = rig.player;
        rescue->tutorialRoot = tutorial;
    }

    // The objective is confirmed: the status row comes up.
    void Confirm() {
        rig.Activate();
        status->SetActive(true);
        RunFor(0.1);
    }

    void WalkTo(Vec3 at) {
        rig.player->transform().SetPosition(at);
        RunFor(0.1);
    }
};

TEST_F(RescueStatusTest, EachKindOfLevelShowsItsPanelAndItsClock) {
    struct Case {
        const char* what;
        int level;
        bool rescue, dual, pickUpActive;
        int target, killed;  // the hub's
        bool inTutorial;
        bool counterShown, rescueShown, timeShown;
    } cases[] = {
        {"rescue", 1, true, false, true, 0, 0, false, false, true, true},
        {"dual, kills to do", 5, false, true, false, 6, 3, false, true, false, true},
        {"dual, kills done", 5, false, true, false, 6, 6, false, false, true, true},
        {"dual, the injured within reach early", 11, false, true, true, 6, 2, false, false, true, true},
        {"shooting", 3, false, false, true, 6, 2, false, true, false, true},
        // The battle director hid the counter for its wave panel: it stays hidden.
        {"battle", 12, false, false, true, 3, 0, false, false, false, false},
        // Nothing to count: no "0/0".
        {"tutorial", 0, false, false, true, 0, 0, true, false, false, false},
        {"shooting, no target named yet", 3, false, false, true, 0, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Play(c.level, c.rescue, c.dual, c.pickUpActive);
        if (c.level >= 12) counter->SetActive(false);
        tutorial->SetActive(c.inTutorial);
        Confirm();
        rig.hub->totalEnemiesToKill = c.target;
        rig.hub->enemiesKilledSoFar = c.killed;
        RunFor(0.05);
        EXPECT_EQ(counter->activeSelf(), c.counterShown);
        EXPECT_EQ(panel->activeSelf(), c.rescueShown);
        EXPECT_EQ(timer->activeSelf(), c.timeShown);
        // Without the clock the panel keeps its top edge, loses one row and the rows close in; the
        // minimap follows the panel's bottom edge.
        const float lost = c.timeShown ? 0.f : 48.f;
        EXPECT_FLOAT_EQ(bars->anchoredPosition.y + bars->sizeDelta.y * 0.5f, -115.f + 85.f);
        EXPECT_FLOAT_EQ(bars->sizeDelta.y, 170.f - lost);
        EXPECT_FLOAT_EQ(bars->anchoredPosition.y + health->anchoredPosition.y, -115.f + 48.f);
        EXPECT_FLOAT_EQ(bars->anchoredPosition.y + stamina->anchoredPosition.y, -115.f - 48.f + lost);
        EXPECT_FLOAT_EQ(map->anchoredPosition.y, -390.f + lost);
    }
}

TEST_F(RescueStatusTest, DualLevelSwitchesToTheRescueWhenTheLastKillIsCounted) {
    Play(5, false, true, false);
    Confirm();
    rig.hub->totalEnemiesToKill = 6;
    rig.hub->enemiesKilledSoFar = 5;
    RunFor(0.05);
    EXPECT_TRUE(counter->activeSelf());
    rig.hub->EnemyKilled();
    RunFor(0.05);
    EXPECT_FALSE(counter->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(line->text, "REACH THE INJURED  120 m");
}

TEST_F(RescueStatusTest, RescueLineFollowsThePickUpAndTheDelivery) {
    Play(1, true, false);
    Confirm();
    EXPECT_EQ(line->text, "REACH THE INJURED  120 m");
    WalkTo({0.f, 0.f, -30.5f});
    EXPECT_EQ(line->text, "REACH THE INJURED  31 m");

    // At the point the hub hands the HUD the pick-up: the line says what the button is for.
    WalkTo({0.f, 0.f, 0.f});
    ASSERT_TRUE(pickUp->once);
    EXPECT_EQ(line->text, "PICK UP THE INJURED");
    rig.hub->HasPickedUpPerson();
    WalkTo({-25.f, 0.f, 0.f});
    EXPECT_EQ(line->text, "CARRY TO THE HOSPITAL  85 m");

    WalkTo({60.f, 0.f, 0.f});
    ASSERT_TRUE(finalSpot->once);
    EXPECT_EQ(line->text, "DELIVERED");
}

TEST_F(RescueStatusTest, DistanceIsFromWhateverThePlayerIsIn) {
    GameObject* car = GameObject::Create("GroundCar");
    car->transform().SetPosition({0.f, 0.f, 40.f});
    car->SetActive(false);
    GameObject* jet = GameObject::Create("FlyingCar");
    jet->transform().SetPosition({30.f, 40.f, 0.f});
    jet->SetActive(false);
    rescue->groundCar = car;
    rescue->flyingCar = jet;
    Play(2, true, false);
    Confirm();
    EXPECT_EQ(line->text, "REACH THE INJURED  120 m");

    rig.player->SetActive(false);
    car->SetActive(true);
    RunFor(0.05);
    EXPECT_EQ(line->text, "REACH THE INJURED  40 m");

    // Mid-change nothing is in the world: the last reading stays up.
    car->SetActive(false);
    RunFor(0.05);
    EXPECT_EQ(line->text, "REACH THE INJURED  40 m");

    jet->SetActive(true);
    RunFor(0.05);
    EXPECT_EQ(line->text, "REACH THE INJURED  50 m");
}

// In the car the marker reads the way along the streets; the line gives that same number for the same
// goal, not the straight distance beside it.
TEST_F(RescueStatusTest, InTheCarTheLineReadsTheMarkersWayAlongTheStreets) {
    GameObject* car = GameObject::Create("GroundCar");
    car->transform().SetPosition({60.f, 0.f, -30.f});
    car->SetActive(false);
    rescue->groundCar = car;
    auto* guide = GameObject::Create("Guide")->AddComponent<GoalGuide>();
    guide->robot = rig.player;
    guide->car = car;
    guide->streets = {-60.f, 0.f, 60.f};
    Play(2, true, false);
    pickUp->gameObject()->AddComponent<GuidePoint>()->label = "PICK UP";
    Confirm();
    rig.player->SetActive(false);
    car->SetActive(true);
    RunFor(0.05);
    ASSERT_EQ(guide->goal(), GoalGuide::Goal::PickUp);
    // Up its street to the crossing and along the cross street: 30 + 60 m, not the straight 67 m.
    EXPECT_EQ(std::lround(guide->distance()), 90);
    EXPECT_EQ(line->text, "REACH THE INJURED  90 m");

    // Out of the car the marker and the line read straight again, and still agree.
    car->SetActive(false);
    rig.player->transform().SetPosition({0.f, 0.f, -40.f});
    rig.player->SetActive(true);
    RunFor(0.05);
    EXPECT_EQ(line->text, "REACH THE INJURED  40 m");
}

// A hint goes by itself after its time, not while the level is paused, and each showing gets its
// full time again.
TEST_F(RescueStatusTest, HintPutsItselfAwayOnceRead) {
    GameObject* hint = GameObject::Create("TutorialHint");
    hint->SetActive(false);
    hint->AddComponent<HintTimeout>()->seconds = 12.f;
    hint->SetActive(true);
    RunFor(11.5);
    EXPECT_TRUE(hint->activeSelf());
    RunFor(0.6);
    EXPECT_FALSE(hint->activeSelf());

    hint->SetActive(true);
    RunFor(6.0);
    hint->SetActive(false);  // tapped away
    hint->SetActive(true);
    RunFor(11.5);
    EXPECT_TRUE(hint->activeSelf());
    eng::Time::SetTimeScale(0.00001f);  // the pause dialog
    for (int i = 0; i < 600; ++i) eng::Engine::Frame(kDt);
    EXPECT_TRUE(hint->activeSelf());
    eng::Time::SetTimeScale(1.f);
    RunFor(0.6);
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
