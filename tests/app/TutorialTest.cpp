// The tutorial played headless from a first launch, through the player's own inputs only: buttons by
// their labels and the stick's axes, steered by a small driver that reads where the robot and the
// tutorial's markers are. It ends back on level selection with level 0 ready and progress untouched.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/headless/Script.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/state/GameConstants.h"
#include "tests/app/Driven.h"

using driven::Tap;
using driven::Until;

namespace {

class TutorialRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // One directory per test: ctest runs them side by side, and a data directory has one owner.
        std::string error;
        ASSERT_TRUE(run_.Start(
            "tutorial-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()), 5,
            std::nullopt, error))
            << error;
    }

    static bool Shown(const std::string& name) {
        std::string ignored;
        return app::FindScriptButton(name, ignored) != nullptr;
    }
    static bool Up(const char* path) {
        eng::GameObject* o = eng::GameObject::FindPath(path);
        return o && o->activeInHierarchy();
    }

    // Holds the stick towards `target` (relative to the camera, as the robot walks and flies) until
    // `arrived` says so; then lets go.
    static bool SteerTo(const char* targetPath, const std::function<bool()>& arrived, double seconds) {
        eng::GameObject* target = eng::GameObject::FindPath(targetPath);
        eng::GameObject* robot = eng::GameObject::FindWithTag("Player");
        if (!target || !robot) return false;
        HeroCtrl* hero = robot->GetComponent<HeroCtrl>();
        bool ok = Until(seconds, [&] {
            if (arrived()) return true;
            eng::Vec3 to = target->transform().position() - robot->transform().position();
            eng::GameObject* cam = hero && hero->cam ? hero->cam.get() : robot;
            eng::Vec3 fwd = cam->transform().forward();
            eng::Vec3 right = cam->transform().right();
            fwd.y = right.y = to.y = 0.f;
            float v = glm::dot(glm::normalize(to), glm::normalize(fwd));
            float h = glm::dot(glm::normalize(to), glm::normalize(right));
            float m = std::max(std::abs(v), std::abs(h));
            eng::Input::SetAxis("Horizontal", h / m);
            eng::Input::SetAxis("Vertical", v / m);
            return false;
        });
        eng::Input::SetAxis("Horizontal", 0.f);
        eng::Input::SetAxis("Vertical", 0.f);
        return ok;
    }

    driven::Run run_;
};

TEST_F(TutorialRun, ANewcomerIsOfferedTheTutorialPlaysItToTheEndAndReturnsToLevelZero) {
    eng::TraceCapture trace;
    ASSERT_TRUE(Tap("ConsentScript.YesClicked"));
    ASSERT_TRUE(Tap("welcomebonus.Onclaim"));
    const int coins = eng::PlayerPrefs::GetInt("coins", 0);
    const int unlocked = eng::PlayerPrefs::GetInt("LevelsUnlocked", 0);

    ASSERT_TRUE(Tap("MainMenuHandler.PlayButtonClicked"));
    // First visit of level selection with nothing played: the offer is up.
    ASSERT_TRUE(Tap("TutorialOffer.PlayTutorialClicked"));
    ASSERT_TRUE(Until(10.0, [] { return Up("Tutorial/Guide/Prompt"); })) << "no walking prompt";
    EXPECT_FALSE(Up("LevelHandler"));

    ASSERT_TRUE(SteerTo(
        "Tutorial/FirstPoint", [] { return !Up("Tutorial/FirstPoint"); }, 20.0))
        << "never reached the ring";
    // The touch-pad hints, then the tutorial's FLY takes off.
    ASSERT_TRUE(Tap("TutorialHandler.FlyButtonClicked"));
    eng::GameObject* robot = eng::GameObject::FindWithTag("Player");
    ASSERT_TRUE(robot);
    ASSERT_TRUE(Until(2.0, [&] { return robot->GetComponent<HeroCtrl>()->PlayerState(); })) << "no take-off";

    ASSERT_TRUE(Until(14.0, [] { return Up("Tutorial/Beacon"); })) << "no beacon";
    ASSERT_TRUE(SteerTo(
        "Tutorial/Beacon", [] { return !Up("Tutorial/Beacon"); }, 40.0))
        << "never reached the beacon";
    // Well past the hub's 12 s reveal, the car is still not offered: the tutorial is on foot.
    EXPECT_FALSE(Shown("GpUiManager.SwitchJetModePressed"));
    ASSERT_TRUE(Tap("TutorialHandler.FlyButtonClicked"));
    ASSERT_TRUE(Until(2.0, [&] { return !robot->GetComponent<HeroCtrl>()->PlayerState(); })) << "no landing";

    ASSERT_TRUE(Tap("TutorialExit.ContinueClicked"));
    ASSERT_TRUE(Until(5.0, [] { return Up("LevelSelection"); }));

    EXPECT_EQ(trace.Events("TutorialHandler.LevelCompleteHandler").size(), 1u);
    EXPECT_EQ(trace.Events("TutorialHandler.DisableJoyStick").size(), 2u);
    for (const auto& a : trace.OfKind("analytics"))
        EXPECT_EQ(a.value("name", "").rfind("CompletedLevelNo", 0), std::string::npos) << a.dump();
    // Level 0 is the card to play, the offer is not made again, and progress is as it was.
    EXPECT_EQ(GameConstants::currentLevel, 0);
    EXPECT_FALSE(Up("LevelSelection/LevelCanvas/SimpleLevels/LevelCards/LevelCard0/Lock0"));
    EXPECT_FALSE(Up("LevelSelection/LevelCanvas/TutorialOffer"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("coins", 0), coins);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelsUnlocked", 0), unlocked);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TutorialFinished", 0), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Tutorial_Done", 0), 0);
}

TEST_F(TutorialRun, TheMainMenuReplaysItAndSkipLeavesForLevelSelection) {
    ASSERT_TRUE(Tap("ConsentScript.YesClicked"));
    ASSERT_TRUE(Tap("welcomebonus.Onclaim"));
    ASSERT_TRUE(Tap("MainMenuHandler.TutorialClicked"));
    ASSERT_TRUE(Until(10.0, [] { return Up("Tutorial/Guide/Prompt"); }));
    ASSERT_TRUE(Tap("TutorialExit.SkipClicked"));
    ASSERT_TRUE(Until(5.0, [] { return Up("LevelSelection"); }));
    EXPECT_FALSE(Up("LevelSelection/LevelCanvas/TutorialOffer"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TutorialFinished", 0), 0);
}

}  // namespace
