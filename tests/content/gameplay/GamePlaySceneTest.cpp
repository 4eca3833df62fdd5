// The real "GamePlay" from the static state to a running level: the root, the activation order, the
// level's timeline, the objective and pause dialogs through their buttons, reloads, the quick start
// and the HUD's layout on the two screen sizes the game is checked on.
#include <gmock/gmock.h>

#include <cmath>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/CutSceneCamera.h"
#include "game/hud/CutSceneHud.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/CharacterDamage.h"
#include "game/services/AdBannerSlots.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"
#include "kits/joystick/TouchJoystick.h"
#include "kits/minimap/Minimap.h"
#include "sdk/Platform.h"
#include "tests/TestEvents.h"
#include "tests/content/SceneFixture.h"

namespace {

class GamePlaySceneTest : public SceneFixture {
  protected:
    static eng::GameObject* At(const std::string& path) { return eng::GameObject::FindPath(path); }
    static bool Shown(const std::string& path) {
        eng::GameObject* o = At(path);
        return o && o->activeInHierarchy();
    }
    // Presses the first active, interactable button carrying the binding, as a finger or a script would.
    static bool Press(const std::string& label) {
        for (eng::Button* b : eng::Button::ActiveButtons())
            for (const std::string& l : b->Labels())
                if (l == label) return b->Click();
        return false;
    }
    // As the robot-selection screen leaves things before the load.
    static void StartLevel(int level, int robot = 0) {
        GameConstants::currentLevel = level;
        GameConstants::currentRobot = robot;
        GameConstants::PlayLevel = true;
        eng::SceneManager::LoadNow("GamePlay");
    }
    static GpUiManager* Hud() { return At("HUD")->GetComponent<GpUiManager>(); }
};

TEST_F(GamePlaySceneTest, AStartedLevelComesUpAndRunsItsTimeline) {
    eng::TraceCapture trace;
    StartLevel(3);
    EXPECT_FALSE(GameConstants::PlayLevel);
    std::vector<std::string> order;
    for (auto& a : trace.OfKind("activate"))
        if (a.value("value", false)) order.push_back(a.value("path", ""));
    EXPECT_THAT(order, ::testing::IsSupersetOf({"Environment", "LevelHandler", "MainCamera", "NPCManager",
                                                "HUD", "GamePlayManager", "Character/Setup4"}));
    auto pos = [&](const char* p) { return std::find(order.begin(), order.end(), p) - order.begin(); };
    EXPECT_LT(pos("LevelHandler"), pos("HUD"));
    EXPECT_LT(pos("HUD"), pos("GamePlayManager"));
    EXPECT_LT(pos("GamePlayManager"), pos("Character/Setup4"));
    EXPECT_FALSE(Shown("MainMenu"));

    RunFor(2.05);
    EXPECT_EQ(Hud()->criminalCount->text, "0/8");
    EXPECT_TRUE(Hud()->isShootingLevel);
    RunFor(3.1);
    ASSERT_TRUE(Shown("LevelHandler/Level3"));
    EXPECT_TRUE(Shown("LevelHandler/Level3/Criminal0"));

    // The first criminal goes down under minigun hits and the counter follows.
    eng::GameObject* criminal = At("LevelHandler/Level3/Criminal0");
    while (criminal->activeSelf()) RaiseAsOwner(MiniGun_FireScript_Handler::GunBulletsFired, criminal);
    eng::Engine::Frame(1.0 / 60.0);
    EXPECT_EQ(Hud()->criminalCount->text, "1/8");

    EXPECT_FALSE(Shown("HUD/ObjectiveDialog"));
    RunFor(4.9);
    ASSERT_TRUE(Shown("HUD/ObjectiveDialog"));
    EXPECT_THAT(At("HUD/ObjectiveDialog/Panel/Text")->GetComponent<eng::Text>()->text,
                ::testing::HasSubstr("police station"));
    EXPECT_TRUE(Hud()->isGamePaused);
    EXPECT_FALSE(Shown("HUD/Status"));
    ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));
    EXPECT_FALSE(Shown("HUD/ObjectiveDialog"));
    EXPECT_FALSE(Hud()->isGamePaused);
    EXPECT_TRUE(Shown("HUD/Status"));
    RunFor(2.1);  // 12 s in: the robot's controls and conversion button come up
    EXPECT_TRUE(Shown("HUD/RobotControls"));
    EXPECT_TRUE(Shown("HUD/RobocarConversionButtons/CarButton"));
}

TEST_F(GamePlaySceneTest, ACarLevelStartsTheCarAtItsStartPointTakesOffFliesAndLandsWhereTheCraftIs) {
    StartLevel(2);
    const std::string rig = "Character/Setup1/PlayerRig/";
    eng::GameObject* car = At(rig + "GroundCarParent/GroundCar");
    eng::GameObject* jet = At(rig + "JetParent/Jet");
    car->transform().SetPosition({40.f, 0.5f, -120.f});  // away from the start point
    RunFor(5.2);
    EXPECT_EQ(At("HUD/Status/Minimap")->GetComponent<kits::Minimap>()->target.get(), car);
    eng::Vec3 start = At("LevelHandler/Level2/StartPosition")->transform().position();
    EXPECT_LT(glm::distance(glm::vec2(car->transform().position().x, car->transform().position().z),
                            glm::vec2(start.x, start.z)),
              0.5f);

    // The take-off button comes up 12 s in, but takes presses only once the ambulance's opening scene
    // has handed the view back (about 14 s in).
    RunFor(9.5);
    ASSERT_TRUE(Press("GpUiManager.FlyingCarPressed"));
    RunFor(2.6);
    ASSERT_TRUE(Shown(rig + "JetParent/Jet"));
    EXPECT_TRUE(Shown(rig + "JetCamera"));
    EXPECT_FALSE(Shown(rig + "GroundCarParent/GroundCar"));
    EXPECT_TRUE(Shown("HUD/JetControls"));
    eng::Vec3 from = jet->transform().position();
    eng::Input::SetAxis("PlaneVertical", 0.3f);
    RunFor(4.0);
    eng::Input::SetAxis("PlaneVertical", 0.f);
    eng::Vec3 to = jet->transform().position();
    EXPECT_GT(glm::distance(from, to), 30.f);
    EXPECT_GT(to.y, 1.5f);
    EXPECT_LT(to.y, 40.f);

    RunFor(1.0);
    ASSERT_TRUE(Press("GpUiManager.GroundCarActivePressed"));
    RunFor(1.6);
    EXPECT_TRUE(Shown(rig + "GroundCarParent/GroundCar"));
    EXPECT_TRUE(Shown(rig + "DrivoCamera"));
    EXPECT_FALSE(Shown(rig + "JetParent/Jet"));
    EXPECT_NEAR(car->transform().up().y, 1.f, 1e-3f);  // down level, whatever the craft's attitude
    EXPECT_LT(glm::distance(glm::vec2(car->transform().position().x, car->transform().position().z),
                            glm::vec2(to.x, to.z)),
              15.f);
}

// The level that starts on foot and also has the flying car: at every step only the buttons that can
// act from there are offered.
TEST_F(GamePlaySceneTest, OnLevelNineTheRobotDrivesTakesOffLandsAndWalksAgainThroughTheHudsButtons) {
    StartLevel(9);
    const std::string rig = "Character/Setup4/PlayerRig/";
    const char* buttons[] = {
        "HUD/RobocarConversionButtons/CarButton", "HUD/RobocarConversionButtons/RobotButton",
        "HUD/FlyingConversionButtons/FlyingCarButton", "HUD/FlyingConversionButtons/GroundCarButton"};
    auto offered = [&] {
        std::string s;
        for (const char* b : buttons)
            if (Shown(b)) s += (s.empty() ? "" : " ") + std::string(b).substr(std::string(b).rfind('/') + 1);
        return s;
    };
    RunFor(10.1);
    ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));
    RunFor(2.1);
    EXPECT_EQ(offered(), "CarButton");
    EXPECT_TRUE(Shown(rig + "Robot"));

    struct Step {
        const char* press;
        double settle;  // the transformation and the wait before its way back is offered
        const char* shown;
        const char* buttons;
    } steps[] = {
        {"GpUiManager.SwitchJetModePressed", 6.6, "GroundCarParent/GroundCar", "RobotButton FlyingCarButton"},
        {"GpUiManager.FlyingCarPressed", 3.6, "JetParent/Jet", "GroundCarButton"},
        {"GpUiManager.GroundCarActivePressed", 5.6, "GroundCarParent/GroundCar",
         "RobotButton FlyingCarButton"},
        {"GpUiManager.SwitchRobotModePressed", 6.6, "Robot", "CarButton"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press);
        ASSERT_TRUE(Press(s.press));
        eng::Engine::Frame(1.0 / 60.0);
        EXPECT_EQ(offered(), "");  // nothing to press while it changes
        RunFor(s.settle);
        EXPECT_TRUE(Shown(rig + s.shown));
        EXPECT_EQ(offered(), s.buttons);
    }
}

// A mission's cut-scene camera takes the screen: the controls fade and take no presses (a held one
// lets go), the bars close in, the dialogs still work; switched off, the controls are back as they were.
TEST_F(GamePlaySceneTest, ACutSceneCameraTakesTheControlsAwayAndGivesThemBack) {
    StartLevel(3);
    RunFor(10.1);
    ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));
    RunFor(2.1);
    ASSERT_TRUE(Shown("HUD/RobotControls"));
    eng::Button* fire = At("HUD/RobotControls/FireButton")->GetComponent<eng::Button>();
    ASSERT_TRUE(fire->PointerDown());
    RunFor(1.0);
    auto* gun =
        eng::GameObject::FindWithTag("Player")->GetComponentInChildren<MiniGun_FireScript_Handler>(true);
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->gunStartFiring);
    eng::Input::SetAxis("Horizontal", 1.f);  // the stick held right

    eng::GameObject* shot = eng::GameObject::Create("MissionCutSceneCamera");
    shot->SetActive(false);
    shot->AddComponent<eng::Camera>()->depth = 5.f;
    shot->AddComponent<CutSceneCamera>();
    shot->SetActive(true);
    EXPECT_EQ(eng::Camera::Top(), shot->GetComponent<eng::Camera>());
    EXPECT_FALSE(gun->gunStartFiring);  // the held fire button was let go
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 0.f);
    for (const char* label : {"GpUiManager.flyButtonPressed", "GpUiManager.equipWeaponButtonPressed",
                              "GpUiManager.SwitchJetModePressed", "GamePlayManager.OnFireDown"})
        EXPECT_FALSE(Press(label)) << label;
    EXPECT_FALSE(fire->PointerDown());
    EXPECT_EQ(At("HUD/RobotControls")->GetComponent<eng::CanvasGroup>()->alpha, 0.f);
    RunFor(0.5);
    auto* bars = At("HUD")->GetComponent<CutSceneHud>();
    EXPECT_EQ(bars->bars(), 1.f);
    EXPECT_TRUE(Shown("HUD/CinemaBars/Top"));
    // The pause dialog still opens and closes.
    ASSERT_TRUE(Press("GpUiManager.ShowPauseDialogue"));
    EXPECT_TRUE(Shown("HUD/PauseDialog"));
    ASSERT_TRUE(Press("PauseHandler.ResumeClicked"));
    EXPECT_FALSE(Shown("HUD/PauseDialog"));

    shot->SetActive(false);
    EXPECT_EQ(At("HUD/RobotControls")->GetComponent<eng::CanvasGroup>()->alpha, 1.f);
    EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 1.f);
    EXPECT_TRUE(Press("GpUiManager.equipWeaponButtonPressed"));
    EXPECT_FALSE(Shown("HUD/RobocarConversionButtons/RobotButton"));  // still as the HUD left it
    RunFor(0.5);
    EXPECT_FALSE(Shown("HUD/CinemaBars/Top"));
}

TEST_F(GamePlaySceneTest, PauseResumesRestartsAndGoesHomeThroughRealReloads) {
    StartLevel(3, 1);
    RunFor(10.1);
    ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));

    ASSERT_TRUE(Press("GpUiManager.ShowPauseDialogue"));
    EXPECT_TRUE(Shown("HUD/PauseDialog"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.00001f);
    EXPECT_FALSE(Shown("LevelHandler/Level3/Criminal0"));  // enemies hide under the dialog
    ASSERT_TRUE(Press("PauseHandler.ResumeClicked"));
    EXPECT_FALSE(Shown("HUD/PauseDialog"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(Hud()->isGamePaused);
    EXPECT_TRUE(Shown("LevelHandler/Level3/Criminal0"));

    // Restart: the same level, from the beginning.
    ASSERT_TRUE(Press("GpUiManager.ShowPauseDialogue"));
    ASSERT_TRUE(Press("PauseHandler.RestartClicked"));
    EXPECT_TRUE(Shown("HUD/Loading"));
    eng::Engine::Frame(1.0 / 60.0);
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_FALSE(Shown("HUD/Loading"));
    EXPECT_FALSE(Shown("LevelHandler/Level3"));
    EXPECT_EQ(GameConstants::currentLevel, 3);
    EXPECT_TRUE(Hud()->isGamePaused);

    // Home: the main menu.
    RunFor(10.1);
    ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));
    ASSERT_TRUE(Press("GpUiManager.ShowPauseDialogue"));
    ASSERT_TRUE(Press("PauseHandler.HomeClicked"));
    eng::Engine::Frame(1.0 / 60.0);
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
}

// The first level leads straight into the second; later ones back to level selection, one level on.
TEST_F(GamePlaySceneTest, NextAfterACompletedLevelReloadsWhereTheLevelLeads) {
    struct Case {
        int level;
        const char* root;
        int next;
    } cases[] = {{0, "HUD", 1}, {4, "LevelSelection", 5}};
    for (const Case& c : cases) {
        eng::PlayerPrefs::SetInt("LevelsUnlocked", c.level);
        StartLevel(c.level);
        // Level 4 opens with the pedestrian's accident: its objective waits for the scene to end.
        RunFor(c.level == 4 ? 14.6 : 10.1);
        ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));
        Hud()->ShowLevelCompleteDialogue();
        EXPECT_TRUE(Shown("HUD/LevelEnd/LevelCompleteDialog"));
        RunFor(2.1);
        EXPECT_TRUE(Shown("HUD/LevelEnd/LevelCompleteDialog/Panel/Coins"));
        EXPECT_EQ(Hud()->coinText->text, std::to_string(50 * (c.level == 0 ? 1 : 2)));
        ASSERT_TRUE(Press("LevelEndHandler.NextClicked"));
        eng::Engine::Frame(1.0 / 60.0);
        EXPECT_TRUE(Shown(c.root)) << "after level " << c.level;
        EXPECT_EQ(Shown("HUD"), c.level == 0) << "after level " << c.level;
        EXPECT_FALSE(Shown("MainMenu"));
        EXPECT_EQ(GameConstants::currentLevel, c.next);
        EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelsUnlocked", 0), c.level + 1);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
        if (c.level == 0) {
            EXPECT_EQ(Hud()->levelNumber, 1);
            EXPECT_FALSE(Shown("HUD/LevelEnd/LevelCompleteDialog"));
        }
    }
}

// The clock of a real level runs out into the revive window, and the level fails 5 s later with the
// "time is up" stamp.
TEST_F(GamePlaySceneTest, TheClockRunsOutIntoTheFailDialog) {
    StartLevel(1);
    RunFor(10.1);
    ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));
    Hud()->timerFiller->SetFillAmount(0.01f);  // the last 1.8 s of the three minutes
    RunFor(1.7);
    EXPECT_FALSE(Shown("HUD/LevelEnd/ReviveDialog"));
    RunFor(0.2);
    EXPECT_TRUE(Shown("HUD/LevelEnd/ReviveDialog"));
    RunFor(5.1);
    EXPECT_FALSE(Shown("HUD/LevelEnd/ReviveDialog"));
    EXPECT_TRUE(Shown("HUD/LevelEnd/LevelFailDialog"));
    // The dialog's stamp comes on real time; the world behind it slows and then all but stops.
    for (double until = eng::Time::unscaledTimeD() + 2.05; eng::Time::unscaledTimeD() < until;)
        eng::Engine::Frame(1.0 / 60.0);
    EXPECT_TRUE(Shown("HUD/LevelEnd/LevelFailDialog/Panel/Reason0"));
    ASSERT_TRUE(Press("LevelEndHandler.RestartClicked"));
    eng::Engine::Frame(1.0 / 60.0);
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_FALSE(Shown("HUD/LevelEnd/LevelFailDialog"));
    EXPECT_EQ(GameConstants::currentLevel, 1);
}

TEST_F(GamePlaySceneTest, QuickStartArmsTheLevelOrSaysWhyNot) {
    struct Case {
        int level;
        int robot;
        std::string error;
    } cases[] = {
        {18, 0, "level 18 has no record (levels are 0 to 17)"},
        {-1, 0, "level -1 has no record (levels are 0 to 17)"},
        {3, 4, "robot 4 does not exist (robots are 0 to 3)"},
        {3, -1, "robot -1 does not exist (robots are 0 to 3)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content::QuickStart(c.level, c.robot), c.error);
        EXPECT_FALSE(GameConstants::PlayLevel);
    }
    EXPECT_EQ(content::QuickStart(6, 2), "");
    EXPECT_EQ(GameConstants::currentLevel, 6);
    EXPECT_EQ(GameConstants::currentRobot, 2);
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_TRUE(Shown("Character/Setup1"));  // a car level
}

// Every control of a set lies on screen, none covers another (the walking joystick and the minimap
// included), and each stays a comfortable touch target on the smaller 16:9 screen; from 4:3 to 21:9
// and down to a short 1280 x 400 window.
TEST_F(GamePlaySceneTest, TheHudsControlsFitAndDoNotOverlap) {
    StartLevel(3);
    RunFor(10.1);
    ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));
    RunFor(2.1);
    for (const char* set : {"HUD/RobotControls", "HUD/JetControls", "HUD/DrivoControls"})
        At(set)->SetActive(true);
    At("HUD/FlyingConversionButtons")->SetActive(true);
    At("HUD/PickUpButton")->SetActive(true);
    const std::pair<float, float> sizes[] = {{1280.f, 720.f},  {1920.f, 1080.f}, {1024.f, 768.f},
                                             {2560.f, 1080.f}, {2400.f, 1080.f}, {1280.f, 400.f}};
    for (auto [w, h] : sizes) {
        eng::UiSystem::SetScreenSize(w, h);
        std::vector<std::pair<std::string, eng::Rect>> rects;
        std::vector<eng::GameObject*> controls;
        for (eng::Button* b : eng::Button::ActiveButtons())
            if (b->gameObject()->root()->name == "HUD") controls.push_back(b->gameObject());
        // The look pad spans the right half on purpose; the walking sticks are controls like any other.
        for (auto* stick : At("HUD")->GetComponentsInChildren<kits::TouchJoystick>(false))
            if (stick->mode != kits::TouchJoystick::Mode::Pad) controls.push_back(stick->gameObject());
        controls.push_back(At("HUD")->GetComponentInChildren<kits::Minimap>(false)->gameObject());
        for (eng::GameObject* o : controls) {
            eng::UiElement e;
            ASSERT_TRUE(eng::UiSystem::ElementOf(o, e));
            std::string path = o->path();
            EXPECT_GE(e.screenRect.x, 0.f) << path;
            EXPECT_GE(e.screenRect.y, 0.f) << path;
            EXPECT_LE(e.screenRect.xMax(), w) << path;
            EXPECT_LE(e.screenRect.yMax(), h) << path;
            if (w == 1280.f && h == 720.f) {
                EXPECT_GE(std::min(e.screenRect.width, e.screenRect.height), 56.f) << path;
            }
            if (w == 2400.f && h == 1080.f && o->GetComponent<eng::Button>()) {
                // A 6.5-inch phone held sideways (405 pixels an inch): 9 mm under a thumb, FIRE 12 mm.
                const float pixelsPerMm = std::hypot(w, h) / 6.5f / 25.4f;
                const float mm = o->name == "FireButton" ? 12.f : 9.f;
                EXPECT_GE(std::min(e.screenRect.width, e.screenRect.height), mm * pixelsPerMm) << path;
            }
            rects.emplace_back(path, e.screenRect);
        }
        // The three control sets take turns on the same corners; everything else shares the screen with
        // each of them.
        auto setOf = [](const std::string& p) {
            for (const char* s : {"HUD/RobotControls/", "HUD/JetControls/", "HUD/DrivoControls/"})
                if (p.rfind(s, 0) == 0) return std::string(s);
            return std::string();
        };
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const auto& [pa, a] = rects[i];
                const auto& [pb, b] = rects[j];
                if (!setOf(pa).empty() && !setOf(pb).empty() && setOf(pa) != setOf(pb)) continue;
                bool apart = a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
                EXPECT_TRUE(apart) << pa << " covers " << pb << " at " << w << "x" << h;
            }
    }
}

// The large banner of the pause screen sits beside the dialog, never over it, and a press anywhere
// on it is the banner's: nothing of the dialog below can be reached through it.
TEST_F(GamePlaySceneTest, ThePauseBannerKeepsClearOfTheDialogAndTakesItsPresses) {
    StartLevel(0);
    RunFor(10.1);
    ASSERT_TRUE(Press("ObjectiveDialogueHandler.OkButtonClicked"));
    RunFor(2.1);
    // The world stands still while paused: frames of real time.
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) eng::Engine::Frame(1.0 / 60.0);
    };
    for (auto [w, h] : {std::pair{1280.f, 720.f}, std::pair{1920.f, 1080.f}, std::pair{2400.f, 1080.f}}) {
        SCOPED_TRACE(std::to_string(int(w)) + "x" + std::to_string(int(h)));
        eng::UiSystem::SetScreenSize(w, h);
        sdk::Platform::SetDisplay(int(w), int(h), 160.f);
        ASSERT_TRUE(Press("GpUiManager.ShowPauseDialogue"));
        frames(150);
        Press("AdPanel.CloseClicked");  // the pause's ad, when one was ready
        frames(2);
        std::vector<eng::Rect> banners = AdBannerSlots::ShownScreenRects();
        ASSERT_EQ(banners.size(), 1u);
        const eng::Rect b = banners[0];
        eng::UiElement panel;
        ASSERT_TRUE(eng::UiSystem::ElementOf(At("HUD/PauseDialog/Panel"), panel));
        const eng::Rect& p = panel.screenRect;
        EXPECT_TRUE(p.xMax() <= b.x || b.xMax() <= p.x || p.yMax() <= b.y || b.yMax() <= p.y)
            << "panel " << p.x << ".." << p.xMax() << ", banner " << b.x << ".." << b.xMax();
        EXPECT_GE(p.x, 0.f);
        EXPECT_LE(p.yMax(), h);
        for (float fx : {0.02f, 0.5f, 0.98f})
            for (float fy : {0.02f, 0.5f, 0.98f}) {
                eng::UiHit hit = eng::UiSystem::HitTest(b.x + b.width * fx, b.y + b.height * fy, w, h);
                EXPECT_EQ(hit.handler, nullptr) << fx << "," << fy;
            }
        ASSERT_TRUE(Press("PauseHandler.ResumeClicked"));
        frames(2);
        EXPECT_TRUE(AdBannerSlots::ShownScreenRects().size() <= 1u);
    }
    sdk::Platform::ResetForTests();
}

}  // namespace
