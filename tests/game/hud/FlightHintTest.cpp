// The flight hints: each comes up at its first take-off and never again for that profile; one waits
// while another hint panel is up.
#include "GameTest.h"
#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/hud/FlightHint.h"

namespace {

using eng::GameObject;

class FlightHintTest : public GameTest {
  protected:
    FlightHint* hint = nullptr;
    kits::HeroController* robot = nullptr;
    GameObject* jet = nullptr;
    GameObject* panel = nullptr;
    GameObject* other = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        robot = GameObject::Create("Robot")->AddComponent<kits::HeroController>();
        robot->readInput = false;
        jet = GameObject::Create("Jet");
        jet->SetActive(false);
        panel = GameObject::Create("FlightHint");
        auto* text = GameObject::Create("Text", panel)->AddComponent<eng::Text>();
        panel->SetActive(false);
        other = GameObject::Create("LevelHint");
        other->SetActive(false);
        hint = GameObject::Create("Hints")->AddComponent<FlightHint>();
        hint->robot = robot;
        hint->jet = jet;
        hint->panel = panel;
        hint->label = text;
        hint->otherPanel = other;
        hint->robotText = "robot";
        hint->jetText = "jet";
    }
    std::string Shown() const { return panel->activeSelf() ? hint->label->text : ""; }
};

TEST_F(FlightHintTest, EachComesUpOnceAtItsFirstTakeOff) {
    RunFor(0.2);
    EXPECT_EQ(Shown(), "");  // on foot, the car not flying: nothing
    // Taking off while the level's own hint is up waits for it to go.
    other->SetActive(true);
    robot->baseState = kits::HeroController::Fly;
    eng::Engine::Frame(kDt);
    EXPECT_EQ(Shown(), "");
    other->SetActive(false);
    eng::Engine::Frame(kDt);
    EXPECT_EQ(Shown(), "robot");
    EXPECT_EQ(eng::PlayerPrefs::GetInt(FlightHint::kRobotKey, 0), 1);

    // The flying car's comes once the robot's is put away.
    robot->baseState = kits::HeroController::Base;
    jet->SetActive(true);
    eng::Engine::Frame(kDt);
    EXPECT_EQ(Shown(), "robot");
    panel->SetActive(false);
    eng::Engine::Frame(kDt);
    EXPECT_EQ(Shown(), "jet");
    panel->SetActive(false);

    // Flying again, in this level or the next, shows neither.
    robot->baseState = kits::HeroController::Fly;
    RunFor(0.5);
    EXPECT_EQ(Shown(), "");
}

}  // namespace
