// The level set-up's timeline, as the hub sees it through the six events.
#include <gmock/gmock.h>

#include "GameTest.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "game/levels/LevelHandler.h"

namespace {

// What a test wants in the level's record. Cases fill it by position: {true, false, false, 5} is a
// shooting level with a count of 5, and a fifth value marks a battle.
struct RecordShape {
    bool shooting = false, rescue = false, dual = false;
    int count = 0;
    bool battle = false;
};

// Tests follow one order: Build makes the handler asleep, Listen subscribes, and activating root_
// starts the timeline. Subscribing later could miss early raises.
class LevelHandlerTest : public GameTest {
  protected:
    // A level handler whose child `level` holds the record; the children before it are empty records.
    LevelHandler* Build(int level, RecordShape shape) {
        root_ = eng::GameObject::Create("LevelHandler");
        root_->SetActive(false);
        auto* handler = root_->AddComponent<LevelHandler>();
        // Runs up to and including the level, so a record's child index equals its level number:
        // level 3 gives four children.
        for (int i = 0; i <= level; ++i) {
            eng::GameObject* rec = eng::GameObject::Create("Level" + std::to_string(i), root_);
            // Records start inactive, so finding one active later shows that the handler switched
            // it on.
            rec->SetActive(false);
            auto* m = rec->AddComponent<LevelModel>();
            m->startPosition = eng::GameObject::Create("Start", rec);
            m->pickingPosition = eng::GameObject::Create("Pick", rec);
            m->objectiveText = "objective " + std::to_string(i);
            if (i == level) {
                m->isShootingLevel = shape.shooting;
                m->isRescueLevel = shape.rescue;
                m->isDualLevel = shape.dual;
                m->criminalCount = shape.count;
                m->battle = shape.battle;
            }
        }
        // Build overwrites the current level, so a test that wants another one must set it
        // afterwards.
        GameConstants::currentLevel = level;
        return handler;
    }
    // The hub's side: one subscriber on every event, so each raise is traced.
    void Listen() {
        subs_.Add(LevelHandler::SetLevelType, [](int) {});
        subs_.Add(LevelHandler::SetPickUpPosition, [](eng::GameObject*) {});
        subs_.Add(LevelHandler::SetEnemiesToKill, [](int) {});
        subs_.Add(LevelHandler::ShowWeaponary, [] {});
        subs_.Add(LevelHandler::SetStartPosition, [](eng::GameObject*) {});
        subs_.Add(LevelHandler::SetLevelObjectiveText, [](std::string) {});
    }
    // The events are static and outlive the fixture, so the subscriptions are dropped before the
    // next test can raise into them.
    void TearDown() override {
        subs_.Clear();
        GameTest::TearDown();
    }
    // Cuts the class prefix and adds the first argument if it is a number: a raise of
    // LevelHandler.SetEnemiesToKill with 5 becomes "SetEnemiesToKill(5)". Objects and texts are
    // left out here and compared separately. Names must carry the prefix, as its length is cut off
    // unchecked.
    static std::vector<std::string> Names(const std::vector<Raised>& raised) {
        std::vector<std::string> out;
        for (const auto& r : raised) {
            std::string s = r.name.substr(std::string("LevelHandler.").size());
            if (!r.args.empty() && r.args[0].is_number()) s += "(" + r.args[0].dump() + ")";
            out.push_back(s);
        }
        return out;
    }

    eng::GameObject* root_ = nullptr;
    eng::Subscriptions subs_;
};

// One record and the raises it must lead to, written as Names writes them.
struct TimelineCase {
    const char* what;
    int level;
    RecordShape shape;
    std::vector<std::string> expected;
};

class LevelTimeline : public LevelHandlerTest, public ::testing::WithParamInterface<TimelineCase> {};

void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.what;
}

TEST_P(LevelTimeline, RaisesTheRecordsEventsInOrderAtTheirTimes) {
    const TimelineCase& c = GetParam();
    eng::LogCapture log;
    eng::TraceCapture trace;
    Build(c.level, c.shape);
    Listen();
    root_->SetActive(true);
    RunFor(10.1);

    std::vector<Raised> raised = EventsOf(trace, "LevelHandler.");
    // Order and number both count: a missing, extra or swapped raise fails.
    EXPECT_THAT(Names(raised), ::testing::ElementsAreArray(c.expected)) << c.what;
    for (const Raised& r : raised) {
        if (r.name == "LevelHandler.SetLevelObjectiveText") {
            // Times are compared with no start offset, which relies on the game clock being at
            // zero when the root is activated. One frame of slack is allowed.
            EXPECT_NEAR(r.gt, 10.0, kDt) << c.what;
            EXPECT_EQ(r.args[0], "objective " + std::to_string(c.level));
        } else if (r.name == "LevelHandler.ShowWeaponary") {
            EXPECT_NEAR(r.gt, 5.0 + kDt, kDt) << c.what;  // one frame after the 5 s mark
        } else if (r.name == "LevelHandler.SetStartPosition") {
            // Another frame after the weapons, so the start point is announced once the record's
            // content is up.
            EXPECT_NEAR(r.gt, 5.0 + 2 * kDt, kDt) << c.what;
            EXPECT_EQ(r.args[0], "LevelHandler/Level" + std::to_string(c.level) + "/Start");
        } else {
            // What remains, namely the level type, the pick-up point and the kill target, belongs
            // to the 2 s step.
            EXPECT_NEAR(r.gt, 2.0, kDt) << c.what;
        }
        if (r.name == "LevelHandler.SetPickUpPosition") {
            EXPECT_EQ(r.args[0], "LevelHandler/Level" + std::to_string(c.level) + "/Pick");
        }
    }
    // The record's content comes to life with the weapons, and the start point follows it.
    EXPECT_TRUE(root_->GetChild(c.level)->activeSelf());
    EXPECT_EQ(log.Count("SetGame"), 1);
    // The comparison is strict: the last regular level, equal to TotalLevels, does not log it.
    EXPECT_EQ(log.Count("PlayingWarRobots"), c.level > GameConstants::TotalLevels ? 1 : 0);
}

// Shooting, rescue and dual raise types 1, 2 and 3, and a record with two flags raises both in
// that order. The kill count alone raises nothing, as the case without a flag has a count of 3,
// and a rescue or a battle suppresses the target even with a count of 4 or 9.
INSTANTIATE_TEST_SUITE_P(
    Records, LevelTimeline,
    ::testing::Values(
        TimelineCase{"shooting, 5 to kill",
                     3,
                     {true, false, false, 5},
                     {"SetLevelType(1)", "SetEnemiesToKill(5)", "ShowWeaponary", "SetStartPosition",
                      "SetLevelObjectiveText"}},
        TimelineCase{"dual",
                     5,
                     {false, false, true, 6},
                     {"SetLevelType(3)", "SetPickUpPosition", "SetEnemiesToKill(6)", "ShowWeaponary",
                      "SetStartPosition", "SetLevelObjectiveText"}},
        TimelineCase{"rescue and shooting: the rescue wins the pick-up step",
                     1,
                     {true, true, false, 4},
                     {"SetLevelType(1)", "SetLevelType(2)", "SetPickUpPosition", "ShowWeaponary",
                      "SetStartPosition", "SetLevelObjectiveText"}},
        TimelineCase{"no flag", 4, {false, false, false, 3}, {"SetStartPosition", "SetLevelObjectiveText"}},
        TimelineCase{"robot battle: no pick-up point, no kill target",
                     15,
                     {true, false, true, 9, true},
                     {"SetLevelType(1)", "SetLevelType(3)", "ShowWeaponary", "SetStartPosition",
                      "SetLevelObjectiveText"}}));

// A battle's fly-by or a mission's handler that asks first has the objective up already: the level's
// own ask at 10 s would bring the dialog back over one the player may just have confirmed.
TEST_F(LevelHandlerTest, AMissionAskingForTheObjectiveEarlyGetsItOnce) {
    eng::TraceCapture trace;
    LevelHandler* handler = Build(2, {false, true, false, 0});
    Listen();
    root_->SetActive(true);
    RunFor(7.0);
    handler->SetObjectiveText();
    RunFor(3.1);
    std::vector<Raised> objectives = EventsOf(trace, "LevelHandler.SetLevelObjectiveText");
    ASSERT_EQ(objectives.size(), 1u);
    EXPECT_NEAR(objectives[0].gt, 7.0, kDt);
}

// Listen is left out on purpose. Raises without a subscriber leave no trace, yet the handler must
// not depend on being heard to switch the record on.
TEST_F(LevelHandlerTest, WithoutSubscribersNothingIsRaisedButTheLevelStillComesUp) {
    eng::TraceCapture trace;
    Build(3, {true, false, true, 5});
    root_->SetActive(true);
    RunFor(10.1);
    EXPECT_TRUE(EventsOf(trace).empty());
    EXPECT_TRUE(root_->GetChild(3)->activeSelf());
}

TEST_F(LevelHandlerTest, ALevelWithoutARecordIsReportedAndNeverStarts) {
    eng::LogCapture log;
    eng::TraceCapture trace;
    Build(2, {true, false, false, 5});
    Listen();
    // Has to come after Build, which set the level to 2.
    GameConstants::currentLevel = 7;  // only records 0 to 2 exist
    root_->SetActive(true);
    RunFor(10.1);
    EXPECT_TRUE(log.Contains("no level record for level 7"));
    EXPECT_TRUE(EventsOf(trace).empty());
}

}  // namespace
