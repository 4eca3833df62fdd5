// The hub: its subscriptions, kill counting, fire and flight input, hits, looks, landing and reloads.
#include <gmock/gmock.h>

#include <functional>

#include "GameTest.h"
#include "HubRig.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/camera/CutSceneCamera.h"
#include "game/hud/ControlNotice.h"
#include "game/hud/LevelEndHandler.h"
#include "game/hud/ObjectiveDialogueHandler.h"
#include "game/hud/PauseHandler.h"
#include "game/levels/AccidentHandler.h"
#include "game/levels/AmbulanceHandler.h"
#include "game/levels/CharacterDamage.h"
#include "game/levels/DropPerson.h"
#include "game/levels/FinalSpotHandler.h"
#include "game/levels/HiestHandler.h"
#include "game/levels/NPCAttack.h"
#include "game/levels/PersonHitHandler.h"
#include "game/levels/PickUpHandler.h"
#include "game/levels/RobotBattleHandler.h"
#include "game/levels/RoofTopFireHandler.h"
#include "game/levels/TriosLevelHandler.h"
#include "game/levels/TutorialHandler.h"
#include "game/levels/petrolPumpBlastHandler.h"
#include "game/weapons/HomingMissile_Launcher.h"
#include "tests/TestEvents.h"

namespace {

// Raises the game's static events as their owners would, or calls the hub and HUD directly, and
// checks what the hub does to the robot, guns, camera orbit, HUD and level flags. SetUp only
// builds the rig; a test chooses its level or robot first and then calls Activate, which switches
// the hub on and makes it subscribe. Delayed effects are checked by running time to just before
// and just after they are due. Tests that need several hubs in turn make rigs of their own and
// leave the fixture's inactive.
class GamePlayManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        rig_.Build();
    }
    HubRig rig_;
};

// Every event object the hub listens to, with its subscriber count.
std::vector<std::pair<const char*, std::function<size_t()>>> HubSources() {
// Turns the class and event names into the label a failure prints. The lambda needs no capture
// because the events are static members.
#define SRC(cls, ev)                                           \
    {                                                          \
#cls "." #ev, [] { return cls::ev.subscriberCount(); } \
    }
    // The hub's expected subscriptions, one row each. A subscription added to the hub or removed
    // from it needs the same change here and in the expected count of 52.
    return {
        SRC(LevelHandler, SetPickUpPosition),
        SRC(LevelHandler, SetLevelType),
        SRC(LevelHandler, SetLevelObjectiveText),
        SRC(LevelHandler, ShowWeaponary),
        SRC(LevelHandler, SetStartPosition),
        SRC(LevelHandler, SetEnemiesToKill),
        SRC(RobotBattleHandler, SetEnemiesToKill),
        SRC(RobotBattleHandler, ShowLevelObjective),
        SRC(GpUiManager, OnFlyPressed),
        SRC(GpUiManager, OnFirePressed),
        SRC(GpUiManager, OnEquipWeaponPressed),
        SRC(GpUiManager, OnRocketFirePressed),
        SRC(GpUiManager, OnPickUpPressed),
        SRC(GpUiManager, StopRobotFlying),
        SRC(GpUiManager, ShowWarning),
        SRC(GpUiManager, CancelWarning),
        SRC(GpUiManager, OnRobotDied),
        SRC(LauncherMechanics_Handler, SetRocketButton),
        SRC(HeroControllerExtension, NormalizedHealthLeft),
        SRC(HeroControllerExtension, HasPickedUpPerson),
        SRC(HeroControllerExtension, OnLandingEffect),
        SRC(NPCAttack, ConsumePlayerHealth),
        SRC(MiniGun_FireScript_Handler, GunBulletsFired),
        SRC(HomingMissile_Launcher, RocketFired),
        SRC(ObjectiveDialogueHandler, ShowControls),
        SRC(PickUpHandler, OnPickingPosition),
        SRC(AccidentHandler, ShowLevelObjective),
        SRC(HiestHandler, ShowLevelObjective),
        SRC(petrolPumpBlastHandler, ShowLevelObjective),
        SRC(PersonHitHandler, ShowLevelObjective),
        SRC(AmbulanceHandler, ShowLevelObjective),
        SRC(RoofTopFireHandler, ShowLevelObjective),
        SRC(TriosLevelHandler, ShowLevelObjective),
        SRC(FinalSpotHandler, LevelCompleteHandler),
        SRC(CharacterDamage, EnemyKilled),
        SRC(LevelEndHandler, OnNextPressed),
        SRC(LevelEndHandler, OnRestartPressed),
        SRC(HeroCtrl, RobotFlyingStopped),
        SRC(PauseHandler, ShowGameControls),
        SRC(PauseHandler, OnRestartPressed),
        SRC(TutorialHandler, LevelCompleteHandler),
        SRC(TutorialHandler, DisableJoyStick),
        SRC(TriosLevelHandler, SetPickUpPosition),
        SRC(DropPerson, OnDropingPosition),
        SRC(GpUiManager, OnSwitchToRobotMode),
        SRC(GpUiManager, OnSwitchTojetMode),
        SRC(GpUiManager, OnFlyingCarMode),
        SRC(GpUiManager, OnGroundCarMode),
        SRC(GpUiManager, OnBoost),
        SRC(GpUiManager, OnBoostDeactive),
        SRC(GpUiManager, DisableJoyStick),
        SRC(MiniGun_FireScript_Handler, SetYAxis),
    };
#undef SRC
}

TEST_F(GamePlayManagerTest, HoldsItsFiftyTwoSubscriptionsExactlyWhileActive) {
    eng::TraceCapture trace;
    auto sources = HubSources();
    // Checks the table itself first; with a row missing, the loops below would pass without
    // looking at that event.
    ASSERT_EQ(sources.size(), 52u);
    // The second round shows that switching off really unsubscribes: a handler left over from the
    // first would make a count 2.
    for (int round = 0; round < 2; ++round) {
        rig_.Activate();
        // The hub's own total and the count per event back each other up: 52 rows with one
        // subscriber each leave no room for an unlisted subscription.
        EXPECT_EQ(rig_.hub->subscriptionCount(), 52u);
        for (auto& [name, count] : sources) EXPECT_EQ(count(), 1u) << name;
        rig_.hubObject->SetActive(false);
        for (auto& [name, count] : sources) EXPECT_EQ(count(), 0u) << name;
    }
    int starts = 0;
    // The comparison adds 1 for a match and 0 otherwise, so other analytics events don't disturb
    // the count.
    for (auto& a : trace.OfKind("analytics")) starts += a["name"] == "GamePlay_Scene_Start";
    EXPECT_EQ(starts, 2);  // once per activation
    EXPECT_EQ(GamePlayManager::instance.get(), rig_.hub);
}

// One level setup and the state expected once the kills are counted. Kills may fall short of the
// target or exceed it, and health is the value afterwards, which stays at 50 unless a wave heals
// the robot.
struct KillCase {
    const char* what;
    int level;
    int type;
    int target;
    int kills;
    std::string text;  // the kill counter afterwards
    bool completes;
    float health;  // the robot's, from 50
};

// Adds the parameter to the hub fixture, so the rig is built anew for each case.
class KillCounting : public GamePlayManagerTest, public ::testing::WithParamInterface<KillCase> {};
// GoogleTest finds this by argument type and prints the description instead of the raw bytes of
// the struct.
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.what;
}

TEST_P(KillCounting, CountsKillsAgainstTheTarget) {
    const KillCase& c = GetParam();
    GameConstants::currentLevel = c.level;
    rig_.Activate();
    RaiseAsOwner(LevelHandler::SetLevelType, c.type);
    // Levels above TotalLevels are battles and get their target from the battle handler's event;
    // the others get it from the level handler's.
    if (c.level > GameConstants::TotalLevels)
        RaiseAsOwner(RobotBattleHandler::SetEnemiesToKill, c.target);
    else
        RaiseAsOwner(LevelHandler::SetEnemiesToKill, c.target);
    eng::Engine::Frame(kDt);
    // All kills land within one frame, so counting can't depend on a frame passing between them.
    for (int i = 0; i < c.kills; ++i) RaiseAsOwner(CharacterDamage::EnemyKilled);
    eng::Engine::Frame(kDt);
    EXPECT_EQ(rig_.ui->hud->criminalCount->text, c.text);
    // With the frame above this is a little over 1.4 s after the kills; the next 0.2 s takes it
    // past 1.5 s.
    RunFor(1.4);
    EXPECT_FALSE(GameConstants::levelComplete) << "not before 1.5 s";
    RunFor(0.2);
    EXPECT_EQ(GameConstants::levelComplete, c.completes);
    EXPECT_EQ(rig_.ui->hud->levelCompleteDialogue->activeSelf(), c.completes);
    EXPECT_FLOAT_EQ(rig_.health->healthLeft, c.health);
}

// A sixth kill against five still counts up, to 6/5, but the level completes just the once. In
// battle 15 a wave of four adds 20 health, so six kills give 70 with two kills towards the next
// wave; battle 17 adds 10, giving 60.
INSTANTIATE_TEST_SUITE_P(
    Levels, KillCounting,
    ::testing::Values(KillCase{"story, fifth of five", 3, 1, 5, 5, "5/5", true, 50.f},
                      KillCase{"story, four of five", 3, 1, 5, 4, "4/5", false, 50.f},
                      KillCase{"story, a sixth kill does not complete again", 3, 1, 5, 6, "6/5", true, 50.f},
                      KillCase{"dual levels need the rescue too", 5, 3, 5, 5, "5/5", false, 50.f},
                      // Battles show no count; each full wave heals and restarts the count.
                      KillCase{"battle 15, one wave", 15, 1, 4, 4, "0/4", false, 70.f},
                      KillCase{"battle 15, a wave and a half", 15, 1, 4, 6, "0/4", false, 70.f},
                      KillCase{"battle 17 heals less", 17, 1, 4, 4, "0/4", false, 60.f}));

TEST_F(GamePlayManagerTest, BattleWavesRestartTheCount) {
    GameConstants::currentLevel = 15;
    rig_.Activate();
    RaiseAsOwner(RobotBattleHandler::SetEnemiesToKill, 4);
    for (int i = 0; i < 4; ++i) RaiseAsOwner(CharacterDamage::EnemyKilled);
    // The fourth kill itself resets the count, within the same call and with no frame needed.
    EXPECT_EQ(rig_.hub->enemiesKilledSoFar, 0);
    for (int i = 0; i < 4; ++i) RaiseAsOwner(CharacterDamage::EnemyKilled);
    // Two full waves at 20 each on top of 50.
    EXPECT_FLOAT_EQ(rig_.health->healthLeft, 90.f);
}

TEST_F(GamePlayManagerTest, FireReleasedBeforeTheSpinUpNeverFires) {
    rig_.Activate();
    rig_.hub->OnFireDown();
    for (int i = 0; i < 30; ++i) {  // half a second
        eng::Engine::Frame(kDt);
        // Looked at after every frame, since a short burst would be missed by a check at the end
        // alone.
        ASSERT_FALSE(rig_.gun->gunStartFiring || rig_.gun2->gunStartFiring);
    }
    rig_.hub->OnFireUp();
    // Long enough for a start left pending by the first press to show itself.
    RunFor(1.0);
    EXPECT_FALSE(rig_.gun->gunStartFiring || rig_.gun2->gunStartFiring);

    // Held through the spin-up, both guns fire until the release.
    rig_.hub->OnFireDown();
    // The guns start between 0.65 and 0.75 s after the press, so this stops just short of it.
    RunFor(0.65);
    EXPECT_FALSE(rig_.gun->gunStartFiring);
    RunFor(0.1);
    EXPECT_TRUE(rig_.gun->gunStartFiring && rig_.gun2->gunStartFiring);
    rig_.hub->OnFireUp();
    // No frame has run since the release: the guns stop in the call itself, unlike their delayed
    // start.
    EXPECT_FALSE(rig_.gun->gunStartFiring || rig_.gun2->gunStartFiring);
}

TEST_F(GamePlayManagerTest, TheHudsFlyingFlagFollowsTheControllerNotTheIntent) {
    rig_.Activate();
    Frames(1);
    rig_.ui->hud->flyButtonPressed();
    EXPECT_FALSE(rig_.ui->hud->isFlying);  // the controller takes off in its next physics step
    // Time for a physics step to run and for the controller's new state to get back to the HUD.
    RunFor(0.3);
    EXPECT_EQ(rig_.ctrl->baseState, HeroCtrl::Fly);
    EXPECT_TRUE(rig_.ui->hud->isFlying);
    // The camera's vertical limits change with the state too: the lower one opens to -50 in
    // flight, and the upper one is 5 after landing.
    EXPECT_FLOAT_EQ(rig_.orbit->minAngleY, -50.f);

    rig_.ui->hud->flyButtonPressed();  // while flying: land
    // Still true right after the press, for the same reason as at take-off: the button only asks,
    // and the controller has not landed yet.
    EXPECT_TRUE(rig_.ui->hud->isFlying);
    RunFor(0.3);
    EXPECT_EQ(rig_.ctrl->baseState, HeroCtrl::Base);
    EXPECT_FALSE(rig_.ui->hud->isFlying);
    EXPECT_FLOAT_EQ(rig_.orbit->maxAngleY, 5.f);
}

TEST_F(GamePlayManagerTest, HitsGoToTheEnemysHealth) {
    rig_.Activate();
    eng::GameObject* enemy = eng::GameObject::Create("Criminal");
    enemy->SetTag("Enemy");
    auto* damage = enemy->AddComponent<CharacterDamage>();
    // Far more than 300 hits of at most 7 can remove, so the enemy survives the whole loop.
    damage->hitPoints = 1e6f;
    // Both start outside the expected range of 3 to 7, so the hits themselves have to set them.
    int lowest = 100, highest = 0;
    // Enough hits for both ends of the range to turn up; the checks below ask for exactly 3 and 7.
    for (int i = 0; i < 300; ++i) {
        float before = damage->hitPoints;
        RaiseAsOwner(MiniGun_FireScript_Handler::GunBulletsFired, enemy);
        int dealt = static_cast<int>(before - damage->hitPoints);
        lowest = std::min(lowest, dealt);
        highest = std::max(highest, dealt);
    }
    EXPECT_EQ(lowest, 3);
    EXPECT_EQ(highest, 7);

    // A rocket strike removes the missile and kills any enemy outright; the kill is counted.
    RaiseAsOwner(LevelHandler::SetEnemiesToKill, 3);
    // No bullet hit comes near 500, so a drop to zero must be the rocket's doing.
    damage->hitPoints = 500.f;
    eng::GameObject* missileObject = eng::GameObject::Create("Rocket");
    auto* missile = missileObject->AddComponent<HomingMissile_Launcher>();
    RaiseAsOwner(HomingMissile_Launcher::RocketFired, enemy, missile);
    EXPECT_FLOAT_EQ(damage->hitPoints, 0.f);
    EXPECT_EQ(rig_.hub->enemiesKilledSoFar, 1);
    // Taken while the missile still exists; it turns null when the removal goes through in the
    // next frame.
    eng::Ref<eng::GameObject> gone(missileObject);
    eng::Engine::Frame(kDt);
    EXPECT_FALSE(gone);
}

TEST_F(GamePlayManagerTest, TheRobotsLooksFollowTheChosenRobot) {
    struct Case {
        int robot;
        eng::Color car;
    } cases[] = {{0, {0.f, 1.f, 0.f, 1.f}},
                 {1, {1.f, 0.9215686f, 0.0156863f, 1.f}},
                 {2, {1.f, 0.f, 0.f, 1.f}},
                 {3, {0.f, 0.f, 1.f, 1.f}},
                 {7, {0.5f, 0.5f, 0.5f, 1.f}}};  // out of range: left as authored
    // Each robot gets its own rig, because the looks are applied when a hub is activated.
    for (const Case& c : cases) {
        HubRig rig;
        rig.Build();
        // Has to be set before Activate, which is where the hub reads it.
        GameConstants::currentRobot = c.robot;
        rig.hub->carMaterial = eng::Material::Create("car", {0.5f, 0.5f, 0.5f, 1.f});
        rig.hub->wigsMaterial = eng::Material::Create("wigs", {0.5f, 0.5f, 0.5f, 1.f});
        rig.hub->robotHat = eng::Material::Create("hat");
        rig.hub->robotBody = eng::Material::Create("body");
        // Four textures for robots 0 to 3, which leaves index 7 beyond the end of the lists.
        for (int i = 0; i < 4; ++i) {
            rig.hub->robotHatTexture.push_back(eng::Texture::Solid("hat" + std::to_string(i), 1, 1, 0, 0, 0));
            rig.hub->robotBodyTexture.push_back(
                eng::Texture::Solid("body" + std::to_string(i), 1, 1, 0, 0, 0));
        }
        rig.Activate();
        EXPECT_EQ(rig.hub->carMaterial->color, c.car) << "robot " << c.robot;
        EXPECT_EQ(rig.hub->wigsMaterial->color, c.car) << "robot " << c.robot;
        // No texture becomes an empty name, which is what the out-of-range robot must leave
        // behind, along with its grey materials.
        std::string hat = rig.hub->robotHat->mainTexture ? rig.hub->robotHat->mainTexture->name : "";
        std::string body = rig.hub->robotBody->mainTexture ? rig.hub->robotBody->mainTexture->name : "";
        EXPECT_EQ(hat, c.robot < 4 ? "hat" + std::to_string(c.robot) : "");
        EXPECT_EQ(body, c.robot < 4 ? "body" + std::to_string(c.robot) : "");
    }
}

TEST_F(GamePlayManagerTest, AHardLandingRaisesDustAndShakesTheCamera) {
    rig_.Activate();
    eng::LogCapture log;
    // Called on the robot's health component, not on the hub, so the event between the two is
    // tested as well.
    rig_.health->HandleLandingEffect();
    EXPECT_TRUE(log.Contains("ShakingCam"));
    EXPECT_TRUE(rig_.dust->activeSelf());
    EXPECT_TRUE(rig_.shake->isShakeRunning);
    // The dust is still up at 0.45 s and gone at 0.55 s.
    RunFor(0.45);
    EXPECT_TRUE(rig_.dust->activeSelf());
    RunFor(0.1);
    EXPECT_FALSE(rig_.dust->activeSelf());
}

TEST_F(GamePlayManagerTest, PlacesTheRobotAndRelaysTheRobotsEvents) {
    rig_.Activate();
    eng::GameObject* start = eng::GameObject::Create("Start");
    start->transform().SetPosition({10.f, 0.f, -5.f});
    start->transform().SetEulerAngles({0.f, 90.f, 0.f});
    // Both position and heading are taken from the start object.
    RaiseAsOwner(LevelHandler::SetStartPosition, start);
    EXPECT_EQ(rig_.player->transform().position(), eng::Vec3(10.f, 0.f, -5.f));
    EXPECT_NEAR(rig_.player->transform().eulerAngles().y, 90.f, 1e-3);

    eng::GameObject* pick = eng::GameObject::Create("Pick");
    pick->transform().SetPosition({3.f, 0.f, 4.f});
    // Only tells the hub where the pick-up is. The robot is moved there by the next event, so the
    // order of the two matters.
    RaiseAsOwner(TriosLevelHandler::SetPickUpPosition, pick);
    RaiseAsOwner(PickUpHandler::OnPickingPosition);
    EXPECT_EQ(rig_.player->transform().position(), eng::Vec3(3.f, 0.f, 4.f));

    RaiseAsOwner(NPCAttack::ConsumePlayerHealth, 15.f);  // health 50 -> 35, reported to the bar
    EXPECT_FLOAT_EQ(rig_.health->healthLeft, 35.f);
    EXPECT_FLOAT_EQ(rig_.ui->hud->healthBarFiller->fillAmount(), 0.35f);

    // Both axes are pushed to full, so that the zeros after the event must have been written by
    // the hub.
    rig_.ctrl->h = rig_.ctrl->v = 1.f;
    RaiseAsOwner(TutorialHandler::DisableJoyStick);
    EXPECT_EQ(rig_.ctrl->h, 0.f);
    EXPECT_EQ(rig_.ctrl->v, 0.f);

    // The two values are the orbit's lower and upper vertical limits, in that order.
    RaiseAsOwner(MiniGun_FireScript_Handler::SetYAxis, -10, 20);
    EXPECT_EQ(rig_.orbit->minAngleY, -10.f);
    EXPECT_EQ(rig_.orbit->maxAngleY, 20.f);

    rig_.ui->pickUp->SetActive(true);
    // Nothing here touches the HUD directly: the launcher raises its event and the hub passes it
    // on to the button.
    rig_.launcher->rocketLauncher_Clicked();  // the launcher greys the HUD's button through the hub
    EXPECT_FALSE(rig_.ui->rocket->interactable);
}

TEST_F(GamePlayManagerTest, NextAndRestartShowTheLoadingScreenAndReload) {
    // An empty scene under the name the hub loads, so that the reload has something to go to.
    eng::SceneManager::Register("GamePlay", [](eng::Scene&) {});
    const std::pair<const char*, std::function<void()>> presses[] = {
        {LevelEndHandler::OnNextPressed.name(), [] { RaiseAsOwner(LevelEndHandler::OnNextPressed); }},
        {LevelEndHandler::OnRestartPressed.name(), [] { RaiseAsOwner(LevelEndHandler::OnRestartPressed); }},
        {PauseHandler::OnRestartPressed.name(), [] { RaiseAsOwner(PauseHandler::OnRestartPressed); }},
    };
    for (const auto& [name, press] : presses) {
        // The reload replaces the scene the hub lives in, so each press needs a rig of its own.
        HubRig rig;
        rig.Build();
        rig.Activate();
        press();
        // Checked before any frame runs: the loading screen has to be up before the scene change
        // starts.
        EXPECT_TRUE(rig.ui->hud->dummyLoading->activeSelf());
        eng::Engine::Frame(kDt);
        EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "GamePlay") << name;
        // Leaves GamePlay again. Otherwise the next pass would find that name active even if its
        // press did nothing.
        Load("fixture", [] {});
    }
}

TEST_F(GamePlayManagerTest, MissingReferencesCostALogLineNotTheLevel) {
    eng::GameObject* bare = eng::GameObject::Create("BareHub");
    // Inactive while the component is added, so that the hub comes up only after the log capture
    // has begun.
    bare->SetActive(false);
    bare->AddComponent<GamePlayManager>();
    eng::LogCapture log;
    // The total is kept as a baseline, because errors may have been counted before this test.
    const int errorsBefore = eng::Log::ErrorCount();
    bare->SetActive(true);
    // These events reach parts of the hub that need the missing references, so each handler has to
    // cope with a null.
    RaiseAsOwner(LevelHandler::SetLevelType, 1);
    RaiseAsOwner(LevelHandler::ShowWeaponary);
    RaiseAsOwner(GpUiManager::OnFlyPressed);
    RaiseAsOwner(CharacterDamage::EnemyKilled);
    // Gives delayed work started by the events time to run as well.
    RunFor(1.0);
    EXPECT_TRUE(log.Contains("GamePlayManager: gpUiManager is not set"));
    EXPECT_TRUE(log.Contains("GamePlayManager: playerController is not set"));
    // The missing references do appear in the log, yet the error count must not move.
    EXPECT_EQ(eng::Log::ErrorCount(), errorsBefore) << "no callback failed";
}

}  // namespace

TEST_F(GamePlayManagerTest, TheObjectiveWaitsForTheOpeningSceneToEnd) {
    rig_.Activate();
    eng::GameObject* scene = eng::GameObject::Create("CutSceneCam");
    // Stands in for an opening scene: while this object is active, the objective has to wait.
    scene->AddComponent<eng::Camera>()->depth = 5.f;
    scene->AddComponent<CutSceneCamera>();
    eng::GameObject* dialog = rig_.ui->hud->objectiveDialogue.get();
    RaiseAsOwner(LevelHandler::SetLevelObjectiveText, "Rescue the driver");
    RaiseAsOwner(LevelHandler::SetLevelObjectiveText, "Rescue the driver");  // the handler asks again
    // Half a second with the scene still on, so a dialog that was merely delayed would have time
    // to appear.
    for (int i = 0; i < 30; ++i) eng::Engine::Frame(1.0 / 60.0);
    EXPECT_FALSE(dialog->activeSelf()) << "the scene is still playing";
    // Switching the object off is what ends the scene; the dialog follows within two frames.
    scene->SetActive(false);
    eng::Engine::Frame(1.0 / 60.0);
    eng::Engine::Frame(1.0 / 60.0);
    EXPECT_TRUE(dialog->activeSelf());
    // The text given before the wait is kept and shown once the dialog opens.
    EXPECT_EQ(rig_.ui->objective->objectiveTextField->text, "Rescue the driver");
}

// PICK UP reaches the person only where they lie: a robot that has walked off the point picks up
// nobody and is told why on the HUD's notice, and one back on it does.
TEST_F(GamePlayManagerTest, PickUpReachesOnlyAPersonBesideTheRobot) {
    rig_.Activate();
    // On foot with empty hands: the plain walking set is in use.
    rig_.ctrl->animCtrl.baseC = eng::AnimatorController::Create("baseC");
    auto* animator = rig_.ctrl->animator.get();
    if (!animator) rig_.ctrl->animator = animator = rig_.player->AddComponent<eng::Animator>();
    animator->SetRuntimeAnimatorController(rig_.ctrl->animCtrl.baseC);
    eng::GameObject* point = eng::GameObject::Create("PickUpPoint");
    point->transform().SetPosition({10.f, 0.f, 10.f});
    RaiseAsOwner(LevelHandler::SetPickUpPosition, point);
    auto* notice = eng::GameObject::Create("Notice")->AddComponent<ControlNotice>();
    struct Case {
        eng::Vec3 robotAt;
        bool picks;
        const char* notice;  // what the notice says after the press
    };
    const std::string tooFar = GamePlayManager::kTooFarToPickUp;
    for (const Case& c : {Case{{12.f, 0.f, 11.f}, true, ""}, Case{{10.f, 0.f, 38.f}, false, tooFar.c_str()},
                          Case{{9.f, 0.f, 8.f}, true, tooFar.c_str()}}) {
        rig_.player->transform().SetPosition(c.robotAt);
        rig_.ctrl->isPersonInHand = false;
        RaiseAsOwner(GpUiManager::OnPickUpPressed);
        EXPECT_EQ(rig_.ctrl->isPersonInHand, c.picks) << c.robotAt.z;
        EXPECT_EQ(notice->shown(), c.notice) << c.robotAt.z;
    }
}
