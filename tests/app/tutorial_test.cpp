// The tutorial played headless from a first launch, through the player's own inputs only: buttons by
// their labels and the stick's axes, steered by a small driver that reads where the robot and the
// tutorial's markers are. It ends back on level selection with level 0 ready and progress untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/headless/Script.h"
#include "app/headless/Session.h"
#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/state/GameConstants.h"
#include "sdk/AdMediation.h"

namespace fs = std::filesystem;

namespace {

class TutorialRun : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Engine::ResetForTests();
        eng::Input::Reset();
        GameConstants::ResetForTests();
        // One directory per test: ctest runs them side by side, and a data directory has one owner.
        dir_ = fs::path(::testing::TempDir()) /
               ("tutorial-" + std::to_string(getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        app::AppOptions o;
        o.headless = true;
        o.seed = 5;
        o.seedSet = true;
        o.dataDir = dir_.string();
        std::string error;
        ASSERT_EQ(session_.Begin(o, error), 0) << error;
    }
    void TearDown() override {
        session_.End();
        eng::Engine::ResetForTests();
        eng::Commands::Unregister("ad");
        sdk::AdMediation::ResetForTests();
        GameConstants::ResetForTests();
        fs::remove_all(dir_);
    }

    static void Frame() { eng::Engine::Frame(1.0 / 60); }
    // Runs frames until `done` holds; false after `seconds` without it.
    static bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static bool Shown(const std::string& name) {
        std::string ignored;
        return app::FindScriptButton(name, ignored) != nullptr;
    }
    // Taps the active button with that label or name, as a finger or a bound key would.
    static bool Tap(const std::string& name) {
        if (!RunUntil([&] { return Shown(name); }, 20.0)) {
            ADD_FAILURE() << name << " never came up";
            return false;
        }
        std::string why;
        eng::Button* b = app::FindScriptButton(name, why);
        return b && b->Click();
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
        bool ok = RunUntil(
            [&] {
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
            },
            seconds);
        eng::Input::SetAxis("Horizontal", 0.f);
        eng::Input::SetAxis("Vertical", 0.f);
        return ok;
    }

    app::Session session_;
    fs::path dir_;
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
    ASSERT_TRUE(RunUntil([] { return Up("Tutorial/Guide/Prompt"); }, 10.0)) << "no walking prompt";
    EXPECT_FALSE(Up("LevelHandler"));

    ASSERT_TRUE(SteerTo(
        "Tutorial/FirstPoint", [] { return !Up("Tutorial/FirstPoint"); }, 20.0))
        << "never reached the ring";
    // The touch-pad hints, then the tutorial's FLY takes off.
    ASSERT_TRUE(Tap("TutorialHandler.FlyButtonClicked"));
    eng::GameObject* robot = eng::GameObject::FindWithTag("Player");
    ASSERT_TRUE(robot);
    ASSERT_TRUE(RunUntil([&] { return robot->GetComponent<HeroCtrl>()->PlayerState(); }, 2.0))
        << "no take-off";

    ASSERT_TRUE(RunUntil([] { return Up("Tutorial/Beacon"); }, 14.0)) << "no beacon";
    ASSERT_TRUE(SteerTo(
        "Tutorial/Beacon", [] { return !Up("Tutorial/Beacon"); }, 40.0))
        << "never reached the beacon";
    // Well past the hub's 12 s reveal, the car is still not offered: the tutorial is on foot.
    EXPECT_FALSE(Shown("GpUiManager.SwitchJetModePressed"));
    ASSERT_TRUE(Tap("TutorialHandler.FlyButtonClicked"));
    ASSERT_TRUE(RunUntil([&] { return !robot->GetComponent<HeroCtrl>()->PlayerState(); }, 2.0))
        << "no landing";

    ASSERT_TRUE(Tap("TutorialExit.ContinueClicked"));
    ASSERT_TRUE(RunUntil([] { return Up("LevelSelection"); }, 5.0));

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
    ASSERT_TRUE(RunUntil([] { return Up("Tutorial/Guide/Prompt"); }, 10.0));
    ASSERT_TRUE(Tap("TutorialExit.SkipClicked"));
    ASSERT_TRUE(RunUntil([] { return Up("LevelSelection"); }, 5.0));
    EXPECT_FALSE(Up("LevelSelection/LevelCanvas/TutorialOffer"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TutorialFinished", 0), 0);
}

}  // namespace
