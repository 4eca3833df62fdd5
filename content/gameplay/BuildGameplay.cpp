// Builds the gameplay set-up of "GamePlay": the level handler with one record per level, the HUD
// canvas with its controls and dialogs, and the hub wired to the player's objects.
//
// Objects this builder takes from GamePlayRefs::named (published by the player and city builders).
// A key that is missing leaves the hub's reference empty: the hub logs it when it needs it.
//   "myPlayer"            the robot: HeroCtrl, HeroControllerExtension
//   "playerCam"           the robot's camera rig: kits::OrbitCamera, ShakeCamera
//   "dustParticles"       landing dust (inactive)
//   "miniGun", "miniGun2" the two miniguns (MiniGun_FireScript_Handler), "Gun", "Gun1" their
//                         opening/closing Animation with clips "gun_open", "gun_close"
//   "rocketLauncher"      LauncherMechanics_Handler
//   "groundCar", "groundcarParent", "drivoCamera", "convertedcar", "transferRobo", "jet", "jetParent",
//   "jetcam", "boostParticles", "robotDeathScene", "flareParticles", "dummyEnv", "enemySpawner",
//   "jetToRobotAnim", "robotToJetAnim"
//   "robotConversionSound", "boostSound"  objects carrying the AudioSource
// The robot's textures and the materials the hub recolours come from PlayerAssetsFor(refs).
//
// Published for the entry component: robotControls, jetControls, convertToJetButton.
#include <functional>

#include "content/Data.h"
#include "content/GamePlayScene.h"
#include "content/city/Traffic.h"
#include "content/frontend/OptionsBuilder.h"
#include "content/frontend/RobotData.h"
#include "content/gameplay/AirBattle.h"
#include "content/gameplay/Battles.h"
#include "content/gameplay/Bind.h"
#include "content/gameplay/Combat.h"
#include "content/gameplay/GuideHud.h"
#include "content/gameplay/HitFeedbackHud.h"
#include "content/gameplay/HudAids.h"
#include "content/gameplay/HudWidgets.h"
#include "content/gameplay/LevelData.h"
#include "content/gameplay/Missions.h"
#include "content/gameplay/RescueHud.h"
#include "content/gameplay/Rockets.h"
#include "content/player/PlayerAssets.h"
#include "content/tutorial/Tutorial.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "game/camera/ShakeCamera.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/gameplay/JetToRobotConversionTriger.h"
#include "game/hud/Crosshair.h"
#include "game/hud/CutSceneHud.h"
#include "game/hud/FlightHint.h"
#include "game/hud/GoalGuide.h"
#include "game/hud/GpUiManager.h"
#include "game/hud/HintTimeout.h"
#include "game/hud/LevelEndHandler.h"
#include "game/hud/LevelHint.h"
#include "game/hud/ObjectiveDialogueHandler.h"
#include "game/hud/PauseHandler.h"
#include "game/levels/CharacterDamage.h"
#include "game/levels/FinalSpotHandler.h"
#include "game/levels/LevelHandler.h"
#include "game/levels/LevelModel.h"
#include "game/levels/PickUpHandler.h"
#include "game/weapons/LauncherMechanics_Handler.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"
#include "kits/joystick/TouchJoystick.h"
#include "kits/minimap/Minimap.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
namespace c = ui::colors;

using namespace ui::anchors;

// The smallest HUD button, in canvas pixels: 9 mm under a thumb on a 6.5-inch 2400 x 1080 phone
// (405 pixels an inch, where the HUD's canvas is drawn at one screen pixel per canvas pixel).
constexpr float kSmallTouch = 144.f;

// Only the yaw is kept from the scene point: pitch and roll are set to zero, so whatever is placed
// here stands upright. BuildLevels uses it for a record's start and pick-up points.
GameObject* Point(GameObject* parent, const std::string& name, const ScenePoint& p) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(p.position);
    o->transform().SetEulerAngles({0.f, p.yaw, 0.f});
    return o;
}

// Makes one child "Level<N>" of the level handler per record, for example "Level7" for level 7.
// BuildBattles later looks for its levels under those names, so the naming has to stay the same
// and this has to run first.
void BuildLevels(GamePlayRefs& refs) {
    GameObject* root = refs.levelHandler;
    // The component goes on the root here because BuildHub fetches it from refs.levelHandler. If
    // the hub were built first, it would be left with no level handler.
    auto* handler = root->AddComponent<LevelHandler>();
    (void)handler;
    for (const LevelRecord& r : LoadLevelRecords()) {
        GameObject* o = GameObject::Create("Level" + std::to_string(r.level), root);
        o->SetActive(false);  // its content comes to life 5 s into the level
        auto* model = o->AddComponent<LevelModel>();
        model->isShootingLevel = r.shooting;
        model->isRescueLevel = r.rescue;
        model->isDualLevel = r.dual;
        model->objectiveText = r.objective;
        // The number to defeat comes from the record's own target and not from the enemies placed
        // below, so the two can differ. A change to the enemy list does not change the target.
        model->criminalCount = r.killTarget;
        CopyLevelKinds(r, *model);
        // Both points are children of the record, so they belong to its level and are switched on
        // and off with it.
        model->startPosition = Point(o, "StartPosition", r.start);
        model->pickingPosition = Point(o, "PickingPosition", r.pickUp);
        // A level has one kind for all its placed enemies. An empty enemyKind gives armed
        // criminals named "Criminal0", "Criminal1" and so on; any other value is passed on as the
        // robot kind, and the names start with "Robot". An empty enemy list places nobody,
        // whatever the kind.
        for (size_t i = 0; i < r.enemies.size(); ++i)
            if (r.enemyKind.empty())
                AddArmedCriminal(o, "Criminal" + std::to_string(i), r.enemies[i], refs);
            else
                AddBattleRobot(o, "Robot" + std::to_string(i), r.enemies[i], r.enemyKind, refs);
        // A dual level needs the route as well as its enemies, so either flag is enough. A plain
        // shooting level gets none.
        if (r.rescue || r.dual) AddRescueRoute(o, r);
    }
}

// ---------------------------------------------------------------- HUD

struct Hud {
    GpUiManager* manager = nullptr;
    GameObject* robotControls = nullptr;
    GameObject* jetControls = nullptr;
    GameObject* drivoControls = nullptr;
    GameObject* map = nullptr;
    GameObject* carButton = nullptr;
    GameObject* robotButton = nullptr;
    GameObject* flyingcarActiveButton = nullptr;
    GameObject* flyingcarDeActiveButton = nullptr;
    GameObject* robocarConversionButtons = nullptr;
    GameObject* flyingConversionButtons = nullptr;
    GameObject* groundcarbutton = nullptr;
    GameObject* pickUpButton = nullptr;
    eng::Button* fireButton = nullptr;  // pointer down and up reach the hub
};

// The base disc carries the stick component and the knob is only its handle. The axis names decide
// what the stick drives: the robot and the ground car both use "Horizontal" and "Vertical", while
// the flying car has a pair of its own. Only the robot's caller keeps the returned stick, to list
// it in commonControls.
kits::TouchJoystick* Joystick(GameObject* parent, const std::string& name, const char* h, const char* v) {
    eng::Image* base =
        ui::Panel(parent, name, kBottomLeft, {270.f, 270.f}, {340.f, 340.f}, {1.f, 1.f, 1.f, 0.16f}, true);
    base->sprite = ui::Disc();
    eng::Image* knob =
        ui::Panel(base->gameObject(), "Knob", kCentre, {0.f, 0.f}, {150.f, 150.f}, {1.f, 1.f, 1.f, 0.55f});
    knob->sprite = ui::Disc();
    auto* stick = base->gameObject()->AddComponent<kits::TouchJoystick>();
    stick->horizontalAxis = h;
    stick->verticalAxis = v;
    stick->radius = 150.f;
    stick->handle = knob->gameObject();
    return stick;
}

// The groups of this HUD are all made inactive, so building them shows nothing. Each is switched
// as a whole, and the buttons inside keep their own active state, which is how CAR can be on and
// ROBOT off in the same group.
GameObject* Group(GameObject* parent, const std::string& name, bool active) {
    GameObject* o = ui::Node(parent, name);
    o->SetActive(active);
    return o;
}

// Must run before BuildLevelEnd and BuildHub: the first copies timerFiller from the HUD and the
// second healthBarFiller, and each copies it once. The three bars are 36 high and 48 apart, which
// leaves 12 between them and 19 above and below in the 170 high panel.
void BuildStatus(GpUiManager* hud, GameObject* status) {
    eng::Image* panel = ui::Panel(status, "Bars", kTopLeft, {320.f, -115.f}, {560.f, 170.f}, c::kPanel);
    GameObject* bars = panel->gameObject();
    hud->healthBarFiller =
        ui::MakeBar(bars, "Health", "ARMOUR", kCentre, {0.f, 48.f}, {510.f, 36.f}, {0.3f, 0.85f, 0.35f, 1.f})
            .fill;
    hud->timerFiller =
        ui::MakeBar(bars, "Timer", "TIME", kCentre, {0.f, 0.f}, {510.f, 36.f}, {0.95f, 0.78f, 0.2f, 1.f})
            .fill;
    hud->staminaFiller =
        ui::MakeBar(bars, "Stamina", "THRUST", kCentre, {0.f, -48.f}, {510.f, 36.f}, {0.3f, 0.7f, 1.f, 1.f})
            .fill;
    eng::Image* counter =
        ui::Panel(status, "KillCounter", kTopCentre, {0.f, -75.f}, {300.f, 96.f}, c::kPanel);
    ui::Label(counter->gameObject(), "Caption", "TARGETS", kCentre, {0.f, 26.f}, {300.f, 36.f}, 26,
              eng::TextAnchor::MiddleCenter, c::kTextDim, true);
    // The label starts empty, so no number shows until one is written to it. The caption above it
    // is a separate label and stays as it is.
    hud->criminalCount = ui::Label(counter->gameObject(), "Count", "", kCentre, {0.f, -14.f}, {300.f, 54.f},
                                   46, eng::TextAnchor::MiddleCenter, c::kText, true);
}

// Takes the objects that appear once the objective is confirmed, and the two hints, so all of them
// have to exist before the call. The dialog only records them; BuildHud passes the status group,
// which brings the bars, the minimap and the pause button along.
void BuildObjectiveDialog(GpUiManager* hud, GameObject* canvas, const std::vector<GameObject*>& shownAfter,
                          GameObject* hint0, GameObject* hint1) {
    ui::Dialog d = ui::MakeDialog(canvas, "ObjectiveDialog", "OBJECTIVE", {1100.f, 560.f});
    auto* handler = d.root->AddComponent<ObjectiveDialogueHandler>();
    handler->objectiveTextField = ui::Label(d.panel, "Text", "", kCentre, {0.f, 10.f}, {960.f, 260.f}, 40,
                                            eng::TextAnchor::MiddleCenter, c::kText);
    AddPromptText(handler->objectiveTextField->gameObject());
    for (GameObject* o : shownAfter) handler->commoncontrols.emplace_back(o);
    handler->tutorial = hint0;
    handler->tutorial1 = hint1;
    eng::Button* ok = ui::TextButton(d.panel, "OkButton", "OK", {0.5f, 0.f}, {0.f, 90.f}, {320.f, 100.f});
    OnClick<ObjectiveDialogueHandler>(ok, "ObjectiveDialogueHandler.OkButtonClicked", handler,
                                      [](ObjectiveDialogueHandler& h) { h.OkButtonClicked(); });
    // The HUD gets the dialog's root and not its panel, so switching it covers everything the
    // dialog is made of. AddDialogInputLock reads this same field at the end of BuildHud.
    hud->objectiveDialogue = d.root;
}

// The map passed in is the object that the HUD and the hub also hold, so all three switch the same
// minimap. It has to be built before this dialog.
void BuildPauseDialog(GpUiManager* hud, GameObject* canvas, GameObject* map) {
    ui::Dialog d = ui::MakeDialog(canvas, "PauseDialog", "PAUSED", {900.f, 620.f});
    auto* pause = d.root->AddComponent<PauseHandler>();
    pause->jetmap = map;
    eng::Button* resume =
        ui::TextButton(d.panel, "ResumeButton", "RESUME", kCentre, {0.f, 70.f}, {520.f, 110.f});
    OnClick<PauseHandler>(resume, "PauseHandler.ResumeClicked", pause,
                          [](PauseHandler& p) { p.ResumeClicked(); });
    // RESTART and HOME together are as wide as RESUME. RESTART is 250 wide around -135, so it runs
    // from -260 to -10, and HOME from 10 to 260, which leaves a gap of 20 in a row of 520.
    eng::Button* restart = ui::TextButton(d.panel, "RestartButton", "RESTART", kCentre, {-135.f, -90.f},
                                          {250.f, 100.f}, c::kAction);
    OnClick<PauseHandler>(restart, "PauseHandler.RestartClicked", pause,
                          [](PauseHandler& p) { p.RestartClicked(); });
    eng::Button* home =
        ui::TextButton(d.panel, "HomeButton", "HOME", kCentre, {135.f, -90.f}, {250.f, 100.f}, c::kAction);
    OnClick<PauseHandler>(home, "PauseHandler.HomeClicked", pause, [](PauseHandler& p) { p.HomeClicked(); });
    eng::Button* options = ui::TextButton(d.panel, "PauseOptionsButton", "OPTIONS", kCentre, {0.f, -220.f},
                                          {520.f, 100.f}, c::kAction);
    OnClick<PauseHandler>(options, "PauseHandler.OptionsClicked", pause,
                          [](PauseHandler& p) { p.OptionsClicked(); });
    // The options screen is given the canvas's parent and not the canvas, so it is not built as
    // one of the HUD's own children. The pause handler keeps the reference it needs to open it.
    pause->optionsScreen = BuildOptionsScreen(canvas->parent());
    eng::FocusGroup::Mark(d.root, resume);  // Escape and Start resume
    hud->pauseDialogue = d.root;
}

// An end-of-level dialog: a wide ribbon across the top of the panel carrying the big banner text. The
// ribbon is opaque: the panel's edge runs behind it.
ui::Dialog EndDialog(GameObject* parent, const std::string& name, const std::string& banner, eng::Vec2 size,
                     eng::Color ribbon) {
    // The title is left empty because the ribbon's banner takes its place. The ribbon is 120 wider
    // than the panel, so with a panel of 1100 it is 1220 wide and sticks out 60 on each side.
    ui::Dialog d = ui::MakeDialog(parent, name, "", size);
    eng::Image* band = ui::Panel(d.panel, "Ribbon", {0.5f, 1.f}, {0.f, 0.f}, {size.x + 120.f, 150.f}, ribbon);
    ui::Panel(band->gameObject(), "Shade", {0.5f, 0.f}, {0.f, 6.f}, {size.x + 120.f, 12.f},
              {0.f, 0.f, 0.f, 0.25f});
    ui::Label(band->gameObject(), "Banner", banner, kCentre, {0.f, 4.f}, {size.x + 80.f, 130.f}, 92,
              eng::TextAnchor::MiddleCenter, c::kText, true);
    return d;
}

// Three gold stars over the reward line.
void Stars(GameObject* panel, float y) {
    // Each star is drawn as two discs, a gold one and a paler core of 62 percent of its size. The
    // middle one is 160 wide and raised by 24, the outer ones are 120 wide and 190 to the side, so
    // 190 - 80 - 60 leaves 50 between neighbours.
    constexpr eng::Color kGold{1.f, 0.8f, 0.18f, 1.f};
    const float sizes[] = {120.f, 160.f, 120.f};
    const float xs[] = {-190.f, 0.f, 190.f};
    const float lift[] = {0.f, 24.f, 0.f};
    for (int i = 0; i < 3; ++i) {
        eng::Image* star = ui::Panel(panel, "Star" + std::to_string(i), kCentre, {xs[i], y + lift[i]},
                                     {sizes[i], sizes[i]}, kGold);
        star->sprite = ui::Disc();
        eng::Image* core = ui::Panel(star->gameObject(), "Core", kCentre, {0.f, 0.f},
                                     {sizes[i] * 0.62f, sizes[i] * 0.62f}, {1.f, 0.93f, 0.55f, 1.f});
        core->sprite = ui::Disc();
    }
}

// One LevelEndHandler serves the complete, fail and revive dialogs, and their buttons all call it.
// It sits on their common parent, so hiding a dialog does not switch the handler off. The caller
// must have run BuildStatus, since the clock's fill is taken from the HUD here.
void BuildLevelEnd(GpUiManager* hud, GameObject* canvas, GamePlayRefs& refs) {
    GameObject* root = ui::Node(canvas, "LevelEnd");
    auto* end = root->AddComponent<LevelEndHandler>();
    end->timeFiller = hud->timerFiller;
    // front() on an empty vector is undefined behaviour, so the empty case is caught first and
    // leaves the reference null.
    end->LevelSelection = refs.ssDetails.empty() ? nullptr : refs.ssDetails.front();
    end->RobotSelection = refs.Named("robotSelection");

    // Level complete: banner, stars, the coin panel that comes up 2 s in, and the three buttons.
    ui::Dialog done =
        EndDialog(root, "LevelCompleteDialog", "LEVEL COMPLETE", {1100.f, 800.f}, {0.16f, 0.62f, 0.3f, 1.f});
    Stars(done.panel, 200.f);
    ui::Label(done.panel, "Praise", "MISSION ACCOMPLISHED", kCentre, {0.f, 100.f}, {900.f, 60.f}, 40,
              eng::TextAnchor::MiddleCenter, c::kTextDim, true);
    eng::Image* coins = ui::Panel(done.panel, "Coins", kCentre, {0.f, -20.f}, {640.f, 140.f}, c::kPanel);
    // Hidden until the HUD brings it up through coinField. The labels below are its children, so
    // they appear together with it.
    coins->gameObject()->SetActive(false);
    eng::Image* coin = ui::Panel(coins->gameObject(), "Coin", {0.f, 0.5f}, {80.f, 0.f}, {100.f, 100.f},
                                 {1.f, 0.78f, 0.15f, 1.f});
    coin->sprite = ui::Disc();
    ui::Label(coin->gameObject(), "Mark", "$", kCentre, {0.f, 0.f}, {100.f, 100.f}, 56,
              eng::TextAnchor::MiddleCenter, {0.55f, 0.35f, 0.f, 1.f}, true);
    // The amount is fixed text and is not read from any value. If the reward changes, this caption
    // has to be changed with it; the total beside it is a label that the HUD fills.
    ui::Label(coins->gameObject(), "Reward", "+50 COINS", kCentre, {50.f, 28.f}, {480.f, 60.f}, 50,
              eng::TextAnchor::MiddleCenter, c::kAccent, true);
    ui::Label(coins->gameObject(), "Caption", "TOTAL", kCentre, {-50.f, -34.f}, {200.f, 44.f}, 30,
              eng::TextAnchor::MiddleRight, c::kTextDim, true);
    hud->coinText = ui::Label(coins->gameObject(), "Total", "", kCentre, {190.f, -34.f}, {240.f, 44.f}, 34,
                              eng::TextAnchor::MiddleLeft, c::kText, true);
    // Both HUD fields name the same panel, so showing or hiding either one acts on the whole coin
    // display. Pointing one of them elsewhere would split that.
    hud->coinField = coins->gameObject();
    hud->coinField2 = coins->gameObject();
    // Measured from the panel's lower edge, NEXT covers 165 to 295 and the two buttons under it 40
    // to 140, so 25 is left between the rows. RESTART and HOME side by side span 580, a little
    // more than NEXT.
    eng::Button* next =
        ui::TextButton(done.panel, "NextButton", "NEXT", {0.5f, 0.f}, {0.f, 230.f}, {560.f, 130.f});
    OnClick<LevelEndHandler>(next, "LevelEndHandler.NextClicked", end,
                             [](LevelEndHandler& h) { h.NextClicked(); });
    eng::Button* again = ui::TextButton(done.panel, "RestartButton", "RESTART", {0.5f, 0.f}, {-150.f, 90.f},
                                        {280.f, 100.f}, c::kAction);
    OnClick<LevelEndHandler>(again, "LevelEndHandler.RestartClicked", end,
                             [](LevelEndHandler& h) { h.RestartClicked(); });
    eng::Button* home = ui::TextButton(done.panel, "HomeButton", "HOME", {0.5f, 0.f}, {150.f, 90.f},
                                       {280.f, 100.f}, c::kAction);
    OnClick<LevelEndHandler>(home, "LevelEndHandler.HomeClicked", end,
                             [](LevelEndHandler& h) { h.HomeClicked(); });
    hud->levelCompleteDialogue = done.root;

    // Level failed: banner, the stamp that says why, retry and home.
    ui::Dialog fail =
        EndDialog(root, "LevelFailDialog", "LEVEL FAILED", {1100.f, 700.f}, {0.84f, 0.2f, 0.16f, 1.f});
    ui::Label(fail.panel, "Hint", "Don't give up, commander!", kCentre, {0.f, 150.f}, {900.f, 60.f}, 40,
              eng::TextAnchor::MiddleCenter, c::kTextDim, true);
    // The order here is the order in reasonsOfLevelFail: index 0 is the clock, index 1 the
    // destroyed robot. Swapping the texts would make the same index show the other reason.
    const char* reasons[] = {"TIME IS UP", "ROBOT DESTROYED"};
    for (int i = 0; i < 2; ++i) {
        // A stamp: a red frame around red capitals.
        eng::Image* stamp = ui::Panel(fail.panel, std::string("Reason") + std::to_string(i), kCentre,
                                      {0.f, 20.f}, {760.f, 150.f}, {0.9f, 0.16f, 0.12f, 1.f});
        // The inner panel is 24 smaller both ways than the red one (736 by 126 against 760 by
        // 150), which leaves a frame 12 wide on every side.
        ui::Panel(stamp->gameObject(), "Inner", kCentre, {0.f, 0.f}, {736.f, 126.f}, c::kPanelSolid);
        ui::Label(stamp->gameObject(), "Text", reasons[i], kCentre, {0.f, 0.f}, {720.f, 120.f}, 72,
                  eng::TextAnchor::MiddleCenter, {0.95f, 0.22f, 0.16f, 1.f}, true);
        // Both stamps lie on the same spot, so they start hidden and only the one that fits should
        // be shown. With both active the second would cover the first.
        stamp->gameObject()->SetActive(false);
        hud->reasonsOfLevelFail.emplace_back(stamp->gameObject());
    }
    // RETRY and HOME differ in width, so their centres are off balance to keep the row centred:
    // RETRY runs from -380 to 40 and HOME from 80 to 380.
    eng::Button* retry =
        ui::TextButton(fail.panel, "RestartButton", "RETRY", {0.5f, 0.f}, {-170.f, 120.f}, {420.f, 130.f});
    OnClick<LevelEndHandler>(retry, "LevelEndHandler.RestartClicked", end,
                             [](LevelEndHandler& h) { h.RestartClicked(); });
    eng::Button* failHome = ui::TextButton(fail.panel, "HomeButton", "HOME", {0.5f, 0.f}, {230.f, 120.f},
                                           {300.f, 130.f}, c::kAction);
    OnClick<LevelEndHandler>(failHome, "LevelEndHandler.HomeClicked", end,
                             [](LevelEndHandler& h) { h.HomeClicked(); });
    // The fail dialog is recorded twice, once for the HUD and once for the handler of its buttons.
    // Both have to name the same object, and the revive dialog below follows the same rule.
    hud->levelFailDialogue = fail.root;
    end->levelFailDialogue = fail.root;

    // Out of time: 5 s to take the video that buys half the clock back.
    ui::Dialog revive =
        EndDialog(root, "ReviveDialog", "OUT OF TIME!", {1000.f, 620.f}, {0.95f, 0.55f, 0.08f, 1.f});
    ui::Label(revive.panel, "Offer", "Watch a video and get half your time back", kCentre, {0.f, 110.f},
              {900.f, 60.f}, 40, eng::TextAnchor::MiddleCenter, c::kText, true);
    // An empty caption still takes its room on the left: shifted so the track sits centred.
    ui::Bar countdown =
        ui::MakeBar(revive.panel, "Countdown", "", kCentre, {-84.f, 20.f}, {760.f, 40.f}, c::kFire);
    // The countdown starts empty. The HUD and the end handler both get this fill further down, so
    // either can move the same bar.
    countdown.fill->SetFillAmount(0.f);
    eng::Button* watch = ui::TextButton(revive.panel, "WatchVideoButton", "WATCH VIDEO", {0.5f, 0.f},
                                        {0.f, 120.f}, {600.f, 130.f});
    OnClick<LevelEndHandler>(watch, "LevelEndHandler.WatchVideoClicked", end,
                             [](LevelEndHandler& h) { h.WatchVideoClicked(); });
    hud->revive_dilog = revive.root;
    hud->revive_filler = countdown.fill;
    end->revive_dilog = revive.root;
    end->reviveFiller = countdown.fill;
}

// Both hints use this one position, so they are meant to be shown one at a time. They start hidden
// and are handed to the objective dialog, which holds the references to them.
GameObject* Hint(GameObject* canvas, const std::string& name, const std::string& text) {
    eng::Image* panel =
        ui::Panel(canvas, name, kTopCentre, {0.f, -260.f}, {1100.f, 150.f}, c::kPanelSolid, true);
    // The text is shifted left to make room for the close mark. In a panel reaching from -550 to
    // 550 the text covers -520 to 350 and the mark 380 to 540, so long lines wrap before they
    // reach it.
    AddPromptText(ui::Label(panel->gameObject(), "Text", text, kCentre, {-85.f, 0.f}, {870.f, 140.f}, 32,
                            eng::TextAnchor::MiddleCenter)
                      ->gameObject());
    auto* close = panel->gameObject()->AddComponent<eng::Button>();
    // The hint goes away with a tap anywhere on it.
    eng::Ref<GameObject> self(panel->gameObject());
    // The listener keeps a Ref and not the raw pointer, so a tap that comes after the hint has
    // been destroyed finds null and does nothing.
    close->AddListener("Hint.Close", [self] {
        if (GameObject* o = self.get()) o->SetActive(false);
    });
    AddPromptText(ui::Label(panel->gameObject(), "Close", "{close}", {1.f, 0.5f}, {-90.f, 0.f}, {160.f, 60.f},
                            20, eng::TextAnchor::MiddleCenter, c::kTextDim)
                      ->gameObject());
    panel->gameObject()->SetActive(false);
    // Under the HUD's dialogs: the pause's dimmed backdrop covers a hint left open too.
    panel->gameObject()->SetSiblingIndex(0);
    return panel->gameObject();
}

// The HUD's canvas and its manager with the bars' rates, under the red glow of a hit.
GpUiManager* SetUpHudCanvas(GamePlayRefs& refs, GameObject* canvas) {
    auto* hudCanvas = canvas->AddComponent<eng::Canvas>();
    hudCanvas->sortOrder = 10;
    // The corners' controls never meet: from 4:3 to 21:9 and on a 1280 x 400 window.
    hudCanvas->screenMatchMode = eng::Canvas::ScreenMatchMode::Expand;
    eng::FocusGroup::Exclude(canvas);  // arrows and the d-pad drive the robot; its dialogs take them
    auto* hud = canvas->AddComponent<GpUiManager>();
    // A level's clock lasts three minutes once the objective is confirmed; battles late in the list get
    // twice that (the HUD halves the drain).
    hud->timeDecreaseAmount = 1.f / 180.f;
    hud->staminaIncreaseAmount = 0.12f;
    hud->staminaDecreaseAmount = 0.08f;

    eng::Image* glow =
        ui::Panel(canvas, "Glow", kCentre, {0.f, 0.f}, {0.f, 0.f}, {0.9f, 0.05f, 0.05f, 0.22f});
    ui::Fill(glow->gameObject());
    glow->gameObject()->SetActive(false);
    hud->GlowImage = glow->gameObject();
    AddHitFeedback(canvas, refs);
    return hud;
}

// The rocket button's first child is the cooldown overlay the HUD fills while the launcher re-arms.
void BuildRocketButton(GameObject* parent, GpUiManager* hud) {
    GameObject* rocket = GameObject::Create("RocketButton", parent);
    ui::Place(rocket, kBottomRight, {-480.f, 170.f}, {160.f, 160.f});
    auto* rocketImage = rocket->AddComponent<eng::Image>();
    rocketImage->sprite = ui::Disc();
    rocketImage->color = c::kAction;
    auto* rocketButton = rocket->AddComponent<eng::Button>();
    eng::Image* cooldown =
        ui::Panel(rocket, "Cooldown", kCentre, {0.f, 0.f}, {160.f, 160.f}, {1.f, 0.62f, 0.1f, 0.45f});
    cooldown->sprite = ui::Disc();
    cooldown->type = eng::Image::Type::Filled;
    cooldown->fillMethod = eng::Image::FillMethod::Radial360;
    cooldown->fillOrigin = eng::Image::Top;
    cooldown->SetFillAmount(0.f);
    cooldown->gameObject()->SetActive(false);
    ui::Label(rocket, "Icon", "ROCKET", kCentre, {0.f, 0.f}, {160.f, 60.f}, 34, eng::TextAnchor::MiddleCenter,
              c::kText, true);
    OnClick<GpUiManager>(rocketButton, "GpUiManager.rocketFireButtonPressed", hud,
                         [](GpUiManager& h) { h.rocketFireButtonPressed(); });
    hud->rocketLauncherButton = rocketButton;
}

// Robot controls: look pad behind everything, stick bottom left, actions bottom right.
void BuildRobotControls(GamePlayRefs& refs, GameObject* canvas, GpUiManager* hud, Hud& out) {
    out.robotControls = Group(canvas, "RobotControls", false);
    eng::Image* look = ui::Panel(out.robotControls, "LookPad", {0.75f, 0.5f}, {0.f, 0.f}, {0.f, 0.f},
                                 eng::Color::Clear(), true);
    auto* lookRt = look->gameObject()->GetComponent<eng::RectTransform>();
    lookRt->anchorMin = {0.4f, 0.f};
    lookRt->anchorMax = {1.f, 0.82f};
    lookRt->sizeDelta = {0.f, 0.f};
    auto* pad = look->gameObject()->AddComponent<kits::TouchJoystick>();
    pad->mode = kits::TouchJoystick::Mode::Pad;
    pad->horizontalAxis = "Horizontal_Touch";
    pad->verticalAxis = "Vertical_Touch";
    kits::TouchJoystick* walk = Joystick(out.robotControls, "Joystick", "Horizontal", "Vertical");
    if (Crosshair* cross = AddCrosshair(out.robotControls))
        for (const char* gun : {"miniGun", "miniGun2"})
            if (GameObject* o = refs.Named(gun))
                cross->guns.emplace_back(o->GetComponent<MiniGun_FireScript_Handler>());

    out.fireButton = ui::RoundButton(out.robotControls, "FireButton", "FIRE", "", kBottomRight,
                                     {-230.f, 230.f}, 230.f, c::kFire);
    eng::Button* fly =
        ui::RoundButton(out.robotControls, "FlyButton", "FLY", "", kBottomRight, {-260.f, 470.f}, 150.f);
    OnClick<GpUiManager>(fly, "GpUiManager.flyButtonPressed", hud,
                         [](GpUiManager& h) { h.flyButtonPressed(); });
    eng::Button* equip = ui::RoundButton(out.robotControls, "EquipButton", "ARM", "", kBottomRight,
                                         {-470.f, 400.f}, kSmallTouch);
    OnClick<GpUiManager>(equip, "GpUiManager.equipWeaponButtonPressed", hud,
                         [](GpUiManager& h) { h.equipWeaponButtonPressed(); });
    BuildRocketButton(out.robotControls, hud);
    hud->robotCanvas = out.robotControls;
    // Shown again after a pick-up.
    hud->commonControls = {walk->gameObject(), out.fireButton->gameObject(), fly->gameObject()};
}

void BuildVehicleControls(GameObject* canvas, GpUiManager* hud, Hud& out) {
    // Ground car: one stick steers and drives.
    out.drivoControls = Group(canvas, "DrivoControls", false);
    Joystick(out.drivoControls, "Joystick", "Horizontal", "Vertical");
    hud->drivoCanvas = out.drivoControls;

    // Flying car: the stick flies, boost is held.
    out.jetControls = Group(canvas, "JetControls", false);
    Joystick(out.jetControls, "Joystick", "PlaneHorizontal", "PlaneVertical");
    eng::Button* boost = ui::RoundButton(out.jetControls, "BoostButton", "BOOST", "", kBottomRight,
                                         {-230.f, 230.f}, 230.f, c::kAccent);
    OnDown<GpUiManager>(boost, "GpUiManager.JetBoostPressed", hud,
                        [](GpUiManager& h) { h.JetBoostPressed(); });
    OnUp<GpUiManager>(boost, "GpUiManager.JetBoostDactive", hud, [](GpUiManager& h) { h.JetBoostDactive(); });
    hud->jetCanvas = out.jetControls;
}

// Conversion buttons on the right edge, revealed 12 s into a level.
void BuildConversionButtons(GameObject* canvas, GpUiManager* hud, Hud& out) {
    out.robocarConversionButtons = Group(canvas, "RobocarConversionButtons", false);
    eng::Button* toCar = ui::RoundButton(out.robocarConversionButtons, "CarButton", "CAR", "", kBottomRight,
                                         {-100.f, 760.f}, kSmallTouch, c::kGo);
    OnClick<GpUiManager>(toCar, "GpUiManager.SwitchJetModePressed", hud,
                         [](GpUiManager& h) { h.SwitchJetModePressed(); });
    eng::Button* toRobot = ui::RoundButton(out.robocarConversionButtons, "RobotButton", "ROBOT", "",
                                           kBottomRight, {-100.f, 760.f}, kSmallTouch, c::kGo);
    OnClick<GpUiManager>(toRobot, "GpUiManager.SwitchRobotModePressed", hud,
                         [](GpUiManager& h) { h.SwitchRobotModePressed(); });
    toRobot->gameObject()->SetActive(false);
    out.carButton = toCar->gameObject();
    out.robotButton = toRobot->gameObject();

    out.flyingConversionButtons = Group(canvas, "FlyingConversionButtons", false);
    eng::Button* takeOff = ui::RoundButton(out.flyingConversionButtons, "FlyingCarButton", "TAKE OFF", "",
                                           kBottomRight, {-100.f, 600.f}, kSmallTouch, c::kGo);
    OnClick<GpUiManager>(takeOff, "GpUiManager.FlyingCarPressed", hud,
                         [](GpUiManager& h) { h.FlyingCarPressed(); });
    eng::Button* land = ui::RoundButton(out.flyingConversionButtons, "GroundCarButton", "LAND", "",
                                        kBottomRight, {-100.f, 600.f}, kSmallTouch, c::kGo);
    OnClick<GpUiManager>(land, "GpUiManager.GroundCarActivePressed", hud,
                         [](GpUiManager& h) { h.GroundCarActivePressed(); });
    land->gameObject()->SetActive(false);
    // Offered by the flying car's landing-zone trigger while it hovers in a zone.
    eng::Button* landHere = ui::RoundButton(out.flyingConversionButtons, "LandHereButton", "LAND HERE", "",
                                            kBottomRight, {-100.f, 440.f}, kSmallTouch, c::kAccent);
    OnClick<GpUiManager>(landHere, "GpUiManager.GroundCarActivePressed", hud,
                         [](GpUiManager& h) { h.GroundCarActivePressed(); });
    landHere->gameObject()->SetActive(false);
    out.groundcarbutton = landHere->gameObject();
    out.flyingcarActiveButton = takeOff->gameObject();
    out.flyingcarDeActiveButton = land->gameObject();
}

// Rescue: the pick-up button hides itself when pressed.
void BuildPickUpButton(GameObject* canvas, GpUiManager* hud, Hud& out) {
    eng::Button* pick =
        ui::RoundButton(canvas, "PickUpButton", "PICK UP", "", kBottomRight, {-720.f, 200.f}, 170.f, c::kGo);
    OnClick<GpUiManager>(pick, "GpUiManager.pickUpButtonPressed", hud,
                         [](GpUiManager& h) { h.pickUpButtonPressed(); });
    pick->gameObject()->SetActive(false);
    hud->rescueControls.emplace_back(pick->gameObject());
    out.pickUpButton = pick->gameObject();
}

// Status: bars top left with the minimap under them, kill counter top centre, pause top right. All of it
// comes up when the objective dialog is confirmed.
GameObject* BuildStatusGroup(GamePlayRefs& refs, GameObject* canvas, GpUiManager* hud, Hud& out) {
    GameObject* status = Group(canvas, "Status", false);
    BuildStatus(hud, status);
    eng::Button* pause =
        ui::RoundButton(status, "PauseButton", "II", "", kTopRight, {-90.f, -90.f}, kSmallTouch);
    OnClick<GpUiManager>(pause, "GpUiManager.ShowPauseDialogue", hud,
                         [](GpUiManager& h) { h.ShowPauseDialogue(); });
    eng::Image* map = ui::Panel(status, "Minimap", kTopLeft, {190.f, -390.f}, {300.f, 300.f}, c::kPanel);
    ui::Label(map->gameObject(), "North", "N", kTopCentre, {0.f, -24.f}, {60.f, 40.f}, 28,
              eng::TextAnchor::MiddleCenter, c::kTextDim, true);
    // The city's picture with the player's and the enemies' blips; north is up, as the label says.
    map->gameObject()->AddComponent<kits::Minimap>();
    map->gameObject()->SetActive(false);
    out.map = map->gameObject();
    hud->jetmap = out.map;
    BuildGoalGuide(refs, status);
    return status;
}

// Each level's hint, from levels.json; the panel returned is the one the flight hint keeps clear of.
GameObject* BuildLevelHint(GameObject* canvas) {
    GameObject* levelHint = Hint(canvas, "LevelHint", "");
    auto* hints = canvas->AddComponent<LevelHint>();
    hints->panel = levelHint;
    hints->label = levelHint->FindChild("Text")->GetComponent<eng::Text>();
    for (const LevelRecord& r : LoadLevelRecords()) {
        if (static_cast<size_t>(r.level) >= hints->texts.size())
            hints->texts.resize(static_cast<size_t>(r.level) + 1);
        hints->texts[static_cast<size_t>(r.level)] = r.hint;
    }
    return levelHint;
}

// How flight steers, once per profile at the first take-off of the robot and of the flying car.
GameObject* BuildFlightHint(GamePlayRefs& refs, GameObject* canvas, GameObject* levelHint) {
    GameObject* flightHint = Hint(canvas, "FlightHint", "");
    flightHint->AddComponent<HintTimeout>();
    auto* flight = canvas->AddComponent<FlightHint>();
    flight->panel = flightHint;
    flight->label = flightHint->FindChild("Text")->GetComponent<eng::Text>();
    flight->otherPanel = levelHint;
    if (GameObject* robot = refs.Named("myPlayer"))
        flight->robot = robot->GetComponent<kits::HeroController>();
    flight->jet = refs.Named("jet");
    flight->robotText =
        "In flight you go where you look: {look} up to climb, down to dive, and push forward.";
    flight->jetText = "Flying car: {jetSteer}. It flies on while you steer and slows when you let go.";
    return flightHint;
}

// The tutorial's two hints, shown by the objective dialog, then the level's own hint and the flight's.
void BuildHintsAndObjective(GamePlayRefs& refs, GameObject* canvas, GpUiManager* hud, GameObject* status) {
    GameObject* hint0 = Hint(canvas, "TutorialHint",
                             "Walk: {walk}.  Look: {look}.  Hold {fire}: miniguns.  {fly}: take off.");
    GameObject* hint1 =
        Hint(canvas, "TutorialHint1",
             "Walk up to the injured person and press {pickup}, then carry them to the marked spot.");
    BuildObjectiveDialog(hud, canvas, {status}, hint0, hint1);
    GameObject* levelHint = BuildLevelHint(canvas);
    GameObject* flightHint = BuildFlightHint(refs, canvas, levelHint);
    // The goal's marker keeps out from under the hints and the minimap.
    if (GameObject* g = status->FindChild("Guide"))
        if (auto* guide = g->GetComponent<GoalGuide>()) {
            guide->keepClear = {hint0, hint1, levelHint, flightHint};
            guide->plateClear = {status->FindChild("Minimap")};
        }
}

void BuildLoadingScreen(GameObject* canvas, GpUiManager* hud) {
    GameObject* loading = ui::Node(canvas, "Loading");
    auto* dim = loading->AddComponent<eng::Image>();
    dim->color = {0.02f, 0.03f, 0.05f, 1.f};
    dim->raycastTarget = true;
    ui::Label(loading, "Text", "LOADING...", kCentre, {0.f, 0.f}, {800.f, 100.f}, 60,
              eng::TextAnchor::MiddleCenter, c::kText, true);
    loading->SetActive(false);
    hud->dummyLoading = loading;
}

// The controls step aside for cut-scenes, show their keys, and take no input under a dialog.
void GuardControls(GameObject* canvas, GpUiManager* hud, const Hud& out) {
    const std::vector<GameObject*> controls = {
        out.robotControls,           out.drivoControls, out.jetControls, out.robocarConversionButtons,
        out.flyingConversionButtons, out.pickUpButton};
    CutSceneHud::AddTo(canvas, {controls.begin(), controls.end()});
    AddControlAids(controls);
    AddDialogInputLock(
        canvas,
        {hud->objectiveDialogue.get(), hud->pauseDialogue.get(), hud->levelCompleteDialogue.get(),
         hud->levelFailDialogue.get(), hud->revive_dilog.get()},
        controls);
    AddControlNotice(canvas);
}

// The HUD in drawing order: what is built later lies over what came before.
Hud BuildHud(GamePlayRefs& refs) {
    LoadControlPhrases();
    Hud out;
    GameObject* canvas = refs.gpUiManager;
    GpUiManager* hud = SetUpHudCanvas(refs, canvas);
    out.manager = hud;
    BuildRobotControls(refs, canvas, hud, out);
    BuildVehicleControls(canvas, hud, out);
    BuildConversionButtons(canvas, hud, out);
    BuildPickUpButton(canvas, hud, out);
    GameObject* status = BuildStatusGroup(refs, canvas, hud, out);
    BuildHintsAndObjective(refs, canvas, hud, status);
    BuildPauseDialog(hud, canvas, out.map);
    BuildLevelEnd(hud, canvas, refs);
    BuildLoadingScreen(canvas, hud);
    GuardControls(canvas, hud, out);
    return out;
}

// ---------------------------------------------------------------- hub

template <class T>
T* ComponentOf(GamePlayRefs& refs, const char* key) {
    // An unpublished key gives null instead of an error. The component may sit on a child of the
    // named object, so a key can name the whole model and not the exact part.
    GameObject* o = refs.Named(key);
    return o ? o->GetComponentInChildren<T>(true) : nullptr;
}

void BuildHub(GamePlayRefs& refs, const Hud& hud) {
    auto* hub = refs.gpManager->AddComponent<GamePlayManager>();
    hub->gpUiManager = hud.manager;
    hub->levelHandler = refs.levelHandler->GetComponent<LevelHandler>();
    hub->healthBarFiller = hud.manager->healthBarFiller;
    hub->map = hud.map;
    hub->minimap = hud.map->GetComponent<kits::Minimap>();
    if (auto* zoneTrigger = ComponentOf<JetToRobotConversionTriger>(refs, "jet"))
        zoneTrigger->groundcarbutton = hud.groundcarbutton;
    hub->jetControls = hud.jetControls;
    hub->carButton = hud.carButton;
    hub->robotButton = hud.robotButton;
    hub->flyingcarActiveButton = hud.flyingcarActiveButton;
    hub->flyingcarDeActiveButton = hud.flyingcarDeActiveButton;
    hub->robocarConversionButtons = hud.robocarConversionButtons;
    hub->flyingConversionButtons = hud.flyingConversionButtons;
    hub->boostButton = hud.jetControls->FindChild("BoostButton");

    OnDown<GamePlayManager>(hud.fireButton, "GamePlayManager.OnFireDown", hub,
                            [](GamePlayManager& h) { h.OnFireDown(); });
    OnUp<GamePlayManager>(hud.fireButton, "GamePlayManager.OnFireUp", hub,
                          [](GamePlayManager& h) { h.OnFireUp(); });

    hub->myPlayer = refs.Named("myPlayer");
    hub->playerCam = refs.Named("playerCam");
    hub->dustParticles = refs.Named("dustParticles");
    hub->miniGunFireHandler = ComponentOf<MiniGun_FireScript_Handler>(refs, "miniGun");
    hub->miniGunFireHandler2 = ComponentOf<MiniGun_FireScript_Handler>(refs, "miniGun2");
    hub->rocketLauncherHandler = ComponentOf<LauncherMechanics_Handler>(refs, "rocketLauncher");
    hub->Gun = ComponentOf<eng::Animation>(refs, "Gun");
    hub->Gun1 = ComponentOf<eng::Animation>(refs, "Gun1");
    hub->groundCar = refs.Named("groundCar");
    hub->groundcarParent = refs.Named("groundcarParent");
    hub->drivoCamera = refs.Named("drivoCamera");
    hub->convertedcar = refs.Named("convertedcar");
    hub->transferRobo = refs.Named("transferRobo");
    hub->jet = refs.Named("jet");
    hub->jetParent = refs.Named("jetParent");
    hub->jetcam = refs.Named("jetcam");
    hub->boostParticles = refs.Named("boostParticles");
    hub->robotConversionSound = ComponentOf<eng::AudioSource>(refs, "robotConversionSound");
    hub->boostSound = ComponentOf<eng::AudioSource>(refs, "boostSound");
    hub->robotDeathScene = refs.Named("robotDeathScene");
    hub->flareParticles = refs.Named("flareParticles");
    hub->dummyEnv = refs.Named("dummyEnv");
    hub->enemySpawner = refs.Named("enemySpawner");
    hub->jetToRobotAnim = refs.Named("jetToRobotAnim");
    hub->robotToJetAnim = refs.Named("robotToJetAnim");

    const PlayerAssets& looks = PlayerAssetsFor(refs);
    hub->robotBodyTexture = looks.robotBodyTexture;
    hub->robotHatTexture = looks.robotHatTexture;
    hub->carMaterial = looks.carMaterial;
    hub->wigsMaterial = looks.wigsMaterial;
    hub->robotHat = looks.robotHat;
    hub->robotBody = looks.robotBody;
    for (const RobotRecord& r : LoadRobots()) hub->carPaints.push_back(r.carPaint);
    hub->timeToTransform = 1.5f;  // the transformation clips (1 s) and a moment to see the result
}

}  // namespace

// The order of these calls carries the dependencies: levels before the hub, the HUD before the hub
// and before the steps that add to it. Each step works through refs, so one that is moved ahead of
// its source finds an empty entry.
void BuildGameplay(GamePlayRefs& refs) {
    BuildTraffic(refs);  // first: the battle handler hides what it publishes
    // Comes ahead of BuildHud and BuildHub, since the crosshair and the hub each look up the guns'
    // fire handlers once and keep what they find.
    ArmMiniguns(refs);
    BuildLevels(refs);
    Hud hud = BuildHud(refs);
    BuildHub(refs, hud);
    BuildRescueHud(refs);  // the rescue line in the kill counter's place, the TIME row by level kind
    BuildBattles(refs);    // the robot battles' waves, cut-scenes and HUD labels, on the built HUD
    BuildMissions(refs);   // the story missions' scenes, people and markers, on the built HUD
    // Copied out because Hud ends with this function, while the entry component needs these
    // objects later. The conversion button it gets is CAR, the one that calls
    // SwitchJetModePressed.
    refs.robotControls = hud.robotControls;
    refs.jetControls = hud.jetControls;
    refs.convertToJetButton = hud.carButton;
    BuildRockets(refs);
    BuildAirBattle(refs);
    AddControlAids({hud.jetControls});  // the flying car's FIRE comes with the air fight
}

}  // namespace content
