#include "game/gameplay/GamePlayManager.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/ui/Image.h"
#include "game/camera/CutSceneCamera.h"
#include "game/camera/ShakeCamera.h"
#include "game/frontend/SoundManager.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/gameplay/HeroCtrl.h"
#include "game/hud/GpUiManager.h"
#include "game/hud/LevelEndHandler.h"
#include "game/hud/ObjectiveDialogueHandler.h"
#include "game/hud/PauseHandler.h"
#include "game/levels/AccidentHandler.h"
#include "game/levels/AmbulanceHandler.h"
#include "game/levels/CharacterDamage.h"
#include "game/levels/DropPerson.h"
#include "game/levels/FinalSpotHandler.h"
#include "game/levels/HiestHandler.h"
#include "game/levels/LevelHandler.h"
#include "game/levels/NPCAttack.h"
#include "game/levels/PersonHitHandler.h"
#include "game/levels/PickUpHandler.h"
#include "game/levels/RobotBattleHandler.h"
#include "game/levels/RoofTopFireHandler.h"
#include "game/levels/TriosLevelHandler.h"
#include "game/levels/TutorialHandler.h"
#include "game/levels/petrolPumpBlastHandler.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstants.h"
#include "game/weapons/HomingMissile_Launcher.h"
#include "game/weapons/LauncherMechanics_Handler.h"
#include "game/weapons/MiniGun_FireScript_Handler.h"
#include "kits/car/CarCamera.h"
#include "kits/flight/DamageManager.h"
#include "kits/flight/FlightPlayerControl.h"
#include "kits/flight/FlightSystem.h"
#include "kits/minimap/Minimap.h"

namespace {
// Null while no sound manager exists, so callers test the result and go on without sound.
SoundManager* Sound() {
    return SoundManager::instance.get();
}

// An unset object is passed over silently, unlike Need, so this suits objects that a level may
// leave out.
void SetShown(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->SetActive(on);
}

// Reaching through an unset reference is an authoring error; it costs a line in the log and the
// reaction is skipped, so one missing object never stops the level.
template <class T>
T* Need(const eng::Ref<T>& ref, const char* field) {
    T* p = ref.get();
    if (!p) eng::Log::Warning(std::string("GamePlayManager: ") + field + " is not set");
    return p;
}
}  // namespace

// --- creation and activation ---

void GamePlayManager::Awake() {
    // The banner stays hidden while the hub sets itself up; OnEnable shows it again if the ad SDK
    // is ready.
    AdsUtility::hideBanner();
    SetShown(dummyEnv, false);
    // A later hub does not replace one that is still alive, so EnemyDied keeps counting on the
    // first.
    if (!instance) instance = this;
    // These lookups overwrite whatever was assigned in the scene. If the player has no orbit
    // camera, playerCamera becomes null here and the camera rig is searched next.
    if (eng::GameObject* player = myPlayer.get()) {
        playerController = player->GetComponent<HeroCtrl>();
        playerControllerExtension = player->GetComponent<HeroControllerExtension>();
        playerCamera = player->GetComponent<kits::OrbitCamera>();
    }
    if (eng::GameObject* cam = playerCam.get()) {
        // The robot's orbit camera sits on the camera rig, not on the robot itself.
        if (!playerCamera) playerCamera = cam->GetComponentInChildren<kits::OrbitCamera>(true);
        camObj = cam->GetComponentInChildren<ShakeCamera>(true);
    }
    // Must follow both camera searches, or the controller could be handed a null camera. A camera
    // the controller already has is kept.
    if (HeroCtrl* ctrl = playerController.get(); ctrl && !ctrl->robotCamera_)
        ctrl->robotCamera_ = playerCamera;
    ApplyLooks();
}

void GamePlayManager::ApplyLooks() {
    // A negative robot number turns into a huge index in this cast, which is why the tests below
    // also check the signed value before the index is used.
    size_t robot = static_cast<size_t>(GameConstants::currentRobot);
    // A robot number past the end of the list leaves the material's texture as it is. Hat and body
    // are tested separately because their lists may differ in length.
    if (robotHat && GameConstants::currentRobot >= 0 && robot < robotHatTexture.size())
        robotHat->SetTexture("_MainTex", robotHatTexture[robot]);
    if (robotBody && GameConstants::currentRobot >= 0 && robot < robotBodyTexture.size())
        robotBody->SetTexture("_MainTex", robotBodyTexture[robot]);
    SetCarMaterial();
}

void GamePlayManager::SetCarMaterial() {
    eng::Color c;
    const int robot = GameConstants::currentRobot;
    if (robot >= 0 && static_cast<size_t>(robot) < carPaints.size())
        c = carPaints[static_cast<size_t>(robot)];
    else
        switch (robot) {  // the four robots' colours when the scene gave none
            case 0:
                c = {0.f, 1.f, 0.f, 1.f};
                break;
            case 1:
                c = {1.f, 0.9215686f, 0.0156863f, 1.f};
                break;
            case 2:
                c = {1.f, 0.f, 0.f, 1.f};
                break;
            case 3:
                c = {0.f, 0.f, 1.f, 1.f};
                break;
            default:
                return;
        }
    if (carMaterial) carMaterial->SetColor("_Color", c);
    if (wigsMaterial) wigsMaterial->SetColor("_Color", c);
}

void GamePlayManager::OnEnable() {
    CustomAnalytics::logDesignEvent("GamePlay_Scene_Start");
    // Paired with the Clear in OnDisable: switching the hub off and on again subscribes once more
    // without doubling the handlers.
    Subscribe();
    if (AdsUtility::isSdkInitialized()) {
        AdsUtility::showBanner();
        AdsUtility::hideNativeAd(2);
    }
}

void GamePlayManager::OnDisable() {
    // The handlers capture this hub while the events are static and outlive it. Without the clear,
    // an event raised after a scene reload would call into a destroyed object.
    subs_.Clear();
}

void GamePlayManager::Subscribe() {
    // Several sources may feed one handler: the missions share ShowLevelObjective, and both the
    // pause and the level-end dialogs reach OnRestartPressed. A handler therefore cannot tell who
    // raised the event.
    auto& s = subs_;
    s.Add(LevelHandler::SetPickUpPosition, [this](eng::GameObject* p) { SetPickUpPosition(p); });
    s.Add(LevelHandler::SetLevelType, [this](int t) { SetLevelType(t); });
    s.Add(LevelHandler::SetLevelObjectiveText, [this](std::string t) { SetLevelObjectiveText(t); });
    s.Add(LevelHandler::ShowWeaponary, [this] { ShowWeaponary(); });
    s.Add(LevelHandler::SetStartPosition, [this](eng::GameObject* p) { SetStartPosition(p); });
    s.Add(LevelHandler::SetEnemiesToKill, [this](int n) { SetEnemiesToKill(n); });
    // Shares its handler with the level set-up's event above, and the handler replaces the total,
    // so the last of the two to be raised decides it.
    s.Add(RobotBattleHandler::SetEnemiesToKill, [this](int n) { SetEnemiesToKill(n); });
    s.Add(RobotBattleHandler::ShowLevelObjective, [this] { ShowLevelObjective(); });
    s.Add(GpUiManager::OnFlyPressed, [this] { OnFlyPressed(); });
    s.Add(GpUiManager::OnFirePressed, [this](bool v) { OnFirePressed(v); });
    s.Add(GpUiManager::OnEquipWeaponPressed, [this] { OnEquipWeaponPressed(); });
    s.Add(GpUiManager::OnRocketFirePressed, [this] { OnRocketFirePressed(); });
    s.Add(GpUiManager::OnPickUpPressed, [this] { OnPickUpPressed(); });
    s.Add(GpUiManager::StopRobotFlying, [this] { StopRobotFlying(); });
    s.Add(GpUiManager::ShowWarning, [this] { ShowWarning(); });
    s.Add(GpUiManager::CancelWarning, [this] { CancelWarning(); });
    s.Add(GpUiManager::OnRobotDied, [this] { OnRobotDied(); });
    s.Add(LauncherMechanics_Handler::SetRocketButton, [this](bool v) { SetRocketButton(v); });
    s.Add(HeroControllerExtension::NormalizedHealthLeft, [this](float v) { NormalizedHealthLeft(v); });
    s.Add(HeroControllerExtension::HasPickedUpPerson, [this] { HasPickedUpPerson(); });
    s.Add(HeroControllerExtension::OnLandingEffect, [this] { OnLandingEffect(); });
    s.Add(NPCAttack::ConsumePlayerHealth, [this](float d) { ConsumePlayerHealth(d); });
    s.Add(MiniGun_FireScript_Handler::GunBulletsFired, [this](eng::GameObject* e) { GunBulletsFired(e); });
    s.Add(HomingMissile_Launcher::RocketFired,
          [this](eng::GameObject* e, HomingMissile_Launcher* m) { RocketFired(e, m); });
    s.Add(ObjectiveDialogueHandler::ShowControls, [this](eng::GameObject* d) { ShowControls(d); });
    s.Add(PickUpHandler::OnPickingPosition, [this] { OnPickingPosition(); });
    s.Add(AccidentHandler::ShowLevelObjective, [this] { ShowLevelObjective(); });
    s.Add(HiestHandler::ShowLevelObjective, [this] { ShowLevelObjective(); });
    s.Add(petrolPumpBlastHandler::ShowLevelObjective, [this] { ShowLevelObjective(); });
    s.Add(PersonHitHandler::ShowLevelObjective, [this] { ShowLevelObjective(); });
    s.Add(AmbulanceHandler::ShowLevelObjective, [this] { ShowLevelObjective(); });
    s.Add(RoofTopFireHandler::ShowLevelObjective, [this] { ShowLevelObjective(); });
    s.Add(TriosLevelHandler::ShowLevelObjective, [this] { ShowLevelObjective(); });
    s.Add(FinalSpotHandler::LevelCompleteHandler, [this] { LevelCompleteHandler(); });
    s.Add(CharacterDamage::EnemyKilled, [this] { EnemyKilled(); });
    s.Add(LevelEndHandler::OnNextPressed, [this] { OnNextPressed(); });
    s.Add(LevelEndHandler::OnRestartPressed, [this] { OnRestartPressed(); });
    s.Add(HeroCtrl::RobotFlyingStopped, [this] { RobotFlyingStopped(); });
    s.Add(PauseHandler::ShowGameControls, [this](eng::GameObject* d) { ShowControls(d); });
    s.Add(PauseHandler::OnRestartPressed, [this] { OnRestartPressed(); });
    s.Add(TutorialHandler::LevelCompleteHandler, [this] { TutuorialEnd(); });
    s.Add(TutorialHandler::DisableJoyStick, [this] { DisableJoyStick(); });
    s.Add(TriosLevelHandler::SetPickUpPosition, [this](eng::GameObject* p) { SetPickUpPosition(p); });
    s.Add(DropPerson::OnDropingPosition, [this] { OnDropingPosition(); });
    s.Add(GpUiManager::OnSwitchToRobotMode, [this] { ConverToRobot(); });
    // Despite the event's name, this turns the robot into the ground car. Taking off is a separate
    // step, through OnFlyingCarMode.
    s.Add(GpUiManager::OnSwitchTojetMode, [this] { ConvertToGroundcar(); });
    s.Add(GpUiManager::OnFlyingCarMode, [this] { FlyingCarActive(); });
    s.Add(GpUiManager::OnGroundCarMode, [this] { GroundCarActive(); });
    s.Add(GpUiManager::OnBoost, [this] { BoostActive(); });
    s.Add(GpUiManager::OnBoostDeactive, [this] { BoostDeActive(); });
    // Never raised today; kept so that a source added later reaches the hub without new wiring.
    s.Add(GpUiManager::DisableJoyStick, [this] { DisableJoyStick(); });
    s.Add(MiniGun_FireScript_Handler::SetYAxis, [this](int lo, int hi) { SetYAxis(lo, hi); });
}

void GamePlayManager::Start() {
    if (SoundManager* s = Sound()) s->SetGp(true);
    // The first text is built ten seconds in, so a target set by the level in the meantime is
    // already in it.
    StartRoutine(UpdateEnemyBar(10));
    // The animation players of the transformation models.
    TakeTransformAnimations();
    SetShown(map, true);
    // The map follows the vehicle in play from the start: the ground car on car levels.
    if (kits::Minimap* m = minimap.get(); m && !m->target) {
        // The order decides when more than one is active: robot, then ground car, then flying car.
        // A target already set in the scene is left alone.
        for (const eng::Ref<eng::GameObject>* v : {&myPlayer, &groundCar, &jet})
            if (eng::GameObject* o = v->get(); o && o->activeInHierarchy()) {
                m->target = o;
                break;
            }
    }
    StartRoutine(ConversionButtonsHandler());
}

eng::Routine GamePlayManager::ConversionButtonsHandler() {
    // The level's kinds are read after this wait, not when the scene starts, so the choice below
    // follows the level as it is by then.
    co_await eng::Seconds(12);
    const LevelKinds level = LevelHandler::CurrentKinds();
    if (level.car) {
        // On a car level without flight, the button group still appears but its take-off button is
        // hidden.
        SetShown(flyingcarActiveButton, level.flyingCar);
        SetShown(flyingConversionButtons, true);
        SetShown(playerCam, false);
        if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->DrivoControlsActive();
    } else {
        SetShown(playerCam, true);
        SetShown(robocarConversionButtons, true);
        // On foot the take-off button waits until the robot has turned into the car.
        if (level.flyingCar) {
            // Hidden before its group is switched on, so it does not show with the group.
            // RobotToCar brings it out once the robot has become the car.
            SetShown(flyingcarActiveButton, false);
            SetShown(flyingConversionButtons, true);
        }
    }
}

// --- level set-up ---

void GamePlayManager::SetPickUpPosition(eng::GameObject* point) {
    // Kept for OnPickingPosition, which moves the robot here later; nothing moves at this point.
    pickingUpPosition = point;
}

void GamePlayManager::SetLevelType(int type) {
    // Kept as well as passed on, because EnemyKilled checks it to decide whether kills alone
    // finish the level.
    currentLevelType = type;
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->SetLevelType(type);
}

void GamePlayManager::SetLevelObjectiveText(const std::string& text) {
    // A mission's opening scene plays to its end before the objective covers it: shown over it, the
    // dialog would hold the scene still and come up a second time when the scene ends.
    if (CutSceneCamera::AnyActive()) {
        // A later text overwrites an earlier one during the scene, while the flag keeps a single
        // routine waiting. Two requests during one scene thus give one dialog, with the second
        // text.
        deferredObjective_ = text;
        if (!objectiveDeferred_) {
            objectiveDeferred_ = true;
            StartRoutine(ObjectiveAfterCutScene());
        }
        return;
    }
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->ShowObjectiveDialogue(text);
}

eng::Routine GamePlayManager::ObjectiveAfterCutScene() {
    while (CutSceneCamera::AnyActive()) co_await eng::NextFrame();
    // Cleared once the wait is over, so a text that arrives during a later cut scene can start a
    // new wait.
    objectiveDeferred_ = false;
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->ShowObjectiveDialogue(deferredObjective_);
}

void GamePlayManager::ShowWeaponary() {
    if (auto* ext = Need(playerControllerExtension, "playerControllerExtension")) ext->ShowWeaponary();
}

void GamePlayManager::PlacePlayerAt(eng::GameObject* point) {
    eng::GameObject* player = Need(myPlayer, "myPlayer");
    // With either object missing the robot stays where it is. Speed is not touched here, so a
    // caller that needs the robot at rest must clear it itself.
    if (!player || !point) return;
    player->transform().SetPosition(point->transform().position());
    player->transform().SetRotation(point->transform().rotation());
}

void GamePlayManager::SetStartPosition(eng::GameObject* point) {
    PlacePlayerAt(point);
    // The view starts where the start point faces, behind the robot, not where the camera was
    // left by the menu's scene.
    if (kits::OrbitCamera* cam = playerCamera.get(); cam && point) cam->SnapBehindTarget();
    // Car levels start in the ground car with the robot put away: the start point is for the car then,
    // or the level's own start point would be lost and the car stay where the set-up left it.
    eng::GameObject* robot = myPlayer.get();
    eng::GameObject* car = groundCar.get();
    if (!point || !car || !car->activeInHierarchy() || (robot && robot->activeInHierarchy())) return;
    car->transform().SetPosition(point->transform().position());
    car->transform().SetRotation(point->transform().rotation());
    if (auto* body = car->GetComponent<eng::Rigidbody>()) body->SetVelocity(eng::Vec3(0.f));
    if (eng::GameObject* view = drivoCamera.get())
        if (auto* chase = view->GetComponent<kits::CarCamera>()) chase->Snap();
}

void GamePlayManager::ShowLevelObjective() {
    if (LevelHandler* lh = Need(levelHandler, "levelHandler")) lh->SetObjectiveText();
}

// --- kill counting ---

void GamePlayManager::SetEnemiesToKill(int count) {
    // The target is replaced and the kills so far are kept: after 3 kills, a new target of 8 makes
    // the bar read 3/8.
    totalEnemiesToKill = count;
    StartRoutine(UpdateEnemyBar(0));
}

eng::Routine GamePlayManager::UpdateEnemyBar(double wait) {
    co_await eng::Seconds(wait);
    // The counts as they stand when the wait ends, not when it began.
    if (GpUiManager* hud = gpUiManager.get())
        hud->UpdateEnemyBar(std::to_string(enemiesKilledSoFar) + "/" + std::to_string(totalEnemiesToKill));
}

void GamePlayManager::EnemyDied() {
    // Static, so callers need no reference to the hub. With no live hub the kill is not counted.
    if (GamePlayManager* hub = instance.get()) hub->EnemyKilled();
}

void GamePlayManager::EnemyKilled() {
    // Counted before the checks below, so the kill being handled is included in them and in the
    // bar's text.
    ++enemiesKilledSoFar;
    const LevelKinds level = LevelHandler::CurrentKinds();
    if (!level.battle) {
        // The test that follows is for equality, so the level end starts once: with a target of 5,
        // the fifth kill starts it and a sixth does not. A target of 0 is never matched, since the
        // first kill makes the count 1.
        StartRoutine(UpdateEnemyBar(0));
        // Dual levels also need the rescue; their final spot completes them.
        if (enemiesKilledSoFar == totalEnemiesToKill && currentLevelType != 3)
            StartRoutine(LevelCompleteAfter(1.5));
        return;
    }
    // Robot battles never end by kills: each finished wave heals the robot and the count restarts.
    if (enemiesKilledSoFar == totalEnemiesToKill) {
        // The next wave counts from zero against the same target unless a new one is set. For a
        // waveHeal of 25, the loop below adds 10, 10 and then 5; for 0 it adds nothing.
        enemiesKilledSoFar = 0;
        // Healed in steps of 10, as the robot's health bar counts them.
        if (auto* ext = Need(playerControllerExtension, "playerControllerExtension"))
            for (int healed = 0; healed < level.waveHeal; healed += 10)
                ext->AddHealth(std::min(10, level.waveHeal - healed));
    }
}

eng::Routine GamePlayManager::LevelCompleteAfter(double seconds) {
    // Leaves the last kill on view for a moment before the dialog covers it.
    co_await eng::Seconds(seconds);
    LevelCompleteHandler();
}

void GamePlayManager::LevelCompleteHandler() {
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->ShowLevelCompleteDialogue();
}

// --- reloads ---

void GamePlayManager::OnNextPressed() {
    // The loading screen goes up before the scene change is requested, so it covers the reload.
    // Next and restart load the same scene; the hub does not choose the level.
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->ShowLoading();
    eng::SceneManager::LoadScene("GamePlay");
}

void GamePlayManager::OnRestartPressed() {
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->ShowLoading();
    eng::SceneManager::LoadScene("GamePlay");
}

// --- rescue ---

void GamePlayManager::OnPickingPosition() {
    // A missing HUD does not end the handler: the robot is still landed and moved to the pick-up
    // point.
    GpUiManager* hud = Need(gpUiManager, "gpUiManager");
    if (hud) hud->ManagePickUp();
    // The HUD has just taken the fly control away: a robot that flew in lands at the point, or it
    // could neither land nor pick the person up; and it stays where it is put, not carried on off a
    // roof by the speed it came in with.
    if (HeroCtrl* ctrl = playerController.get(); ctrl && ctrl->PlayerState()) ctrl->StopFlying();
    PlacePlayerAt(pickingUpPosition.get());
    if (eng::GameObject* robot = myPlayer.get())
        if (auto* body = robot->GetComponent<eng::Rigidbody>()) body->SetVelocity(eng::Vec3(0.f));
    // Read after the landing above, so the HUD gets the state the controller is in now, not the
    // one the robot arrived with.
    if (HeroCtrl* ctrl = Need(playerController, "playerController"))
        if (hud) hud->SetFlying(ctrl->PlayerState());
}

void GamePlayManager::HasPickedUpPerson() {
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->HasPickedUp();
}

void GamePlayManager::OnPickUpPressed() {
    // The person is picked up where they lie: a robot that has walked off the point reaches nobody.
    eng::GameObject* robot = myPlayer.get();
    eng::GameObject* point = pickingUpPosition.get();
    if (robot && point) {
        eng::Vec3 off = robot->transform().position() - point->transform().position();
        off.y = 0.f;
        if (glm::length(off) > kPickUpReach) {
            eng::Log::Info("GamePlayManager: too far from the injured to pick them up");
            // The button stays up for the next try: without it the level could not be finished.
            if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->ManagePickUp();
            return;
        }
    }
    if (HeroCtrl* ctrl = Need(playerController, "playerController")) ctrl->PickUpPerson();
}

// --- flight, combat and fire input ---

void GamePlayManager::SetFlying(bool value) {
    // Changes what the HUD shows, not the robot. Callers pass the controller's own state so that
    // the two agree.
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->SetFlying(value);
}

void GamePlayManager::OnFlyPressed() {
    HeroCtrl* ctrl = Need(playerController, "playerController");
    if (!ctrl) return;
    if (ctrl->PlayerState())
        ctrl->StopFlying();
    else
        ctrl->StartFlying();
    // The controller's state after the request, not the intent: a take-off lands a physics step later.
    SetFlying(ctrl->PlayerState());
}

void GamePlayManager::StopRobotFlying() {
    // The HUD is not updated here; that happens in RobotFlyingStopped, when the controller reports
    // that flight has ended.
    if (HeroCtrl* ctrl = Need(playerController, "playerController")) ctrl->StopFlying();
}

void GamePlayManager::RobotFlyingStopped() {
    if (HeroCtrl* ctrl = Need(playerController, "playerController")) SetFlying(ctrl->PlayerState());
}

void GamePlayManager::OnEquipWeaponPressed() {
    HeroCtrl* ctrl = Need(playerController, "playerController");
    if (!ctrl) return;
    // Works as a short pulse: the flag is flipped now and flipped back 0.1 seconds later by the
    // routine, which gives the controller time to see the change.
    ctrl->doCombat = !ctrl->doCombat;
    StartRoutine(equipWeaponHandler());
}

eng::Routine GamePlayManager::equipWeaponHandler() {
    co_await eng::Seconds(0.1);
    // Flipped back rather than set to a fixed value. Each press adds two flips, so even
    // overlapping presses end with the flag where it began.
    if (HeroCtrl* ctrl = playerController.get()) ctrl->doCombat = !ctrl->doCombat;
}

void GamePlayManager::OnFirePressed(bool value) {
    // The two guns are handled separately, so one that is not set does not keep the other from
    // firing.
    if (auto* gun = Need(miniGunFireHandler, "miniGunFireHandler")) gun->fireButton_State(value);
    if (auto* gun = Need(miniGunFireHandler2, "miniGunFireHandler2")) gun->fireButton_State(value);
}

void GamePlayManager::OnRocketFirePressed() {
    if (auto* launcher = Need(rocketLauncherHandler, "rocketLauncherHandler"))
        launcher->rocketLauncher_Clicked();
}

void GamePlayManager::SetRocketButton(bool value) {
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->setRocketLauncherButton(value);
}

void GamePlayManager::OnFireDown() {
    // Drops a spin-up still under way, so two quick presses leave one routine and one start of
    // fire.
    StopRoutine(fireCo);
    fireCo = StartRoutine(FireSpinUp());
}

eng::Routine GamePlayManager::FireSpinUp() {
    PlayGunClips("gun_open");
    // The barrels get 0.7 seconds to open before the first shot. OnFireUp can still cancel the
    // shot during this wait.
    co_await eng::Seconds(0.7);
    OnFirePressed(true);
}

void GamePlayManager::OnFireUp() {
    // Stops a spin-up that has not fired yet. On a release after 0.3 seconds, the routine would
    // otherwise start the guns 0.4 seconds later, with the button already up.
    StopRoutine(fireCo);
    fireCo = {};
    OnFirePressed(false);
    PlayGunClips("gun_close");
}

void GamePlayManager::DisableJoyStick() {
    if (HeroCtrl* ctrl = Need(playerController, "playerController")) {
        ctrl->h = 0.f;
        ctrl->v = 0.f;
    }
}

void GamePlayManager::SetYAxis(int minY, int maxY) {
    if (kits::OrbitCamera* cam = Need(playerCamera, "playerCamera")) {
        cam->minAngleY = static_cast<float>(minY);
        cam->maxAngleY = static_cast<float>(maxY);
    }
}

void GamePlayManager::ShowControls(eng::GameObject* dialogueReference) {
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->ShowControls(dialogueReference);
}

// --- hits on enemies ---

void GamePlayManager::DamageEnemy(eng::GameObject* enemy, float damage) {
    // A shot may report no target, and then there is nothing to damage.
    if (!enemy) return;
    // Searched upwards from the object that was hit, so a hit on a child part counts for the
    // character it belongs to.
    CharacterDamage* health = enemy->GetComponentInParent<CharacterDamage>();
    if (!health) {
        // Aircraft carry the flight kit's damage manager instead.
        if (auto* craft = enemy->GetComponentInParent<kits::DamageManager>())
            craft->ApplyDamage(damage, myPlayer.get());
        return;
    }
    // The player is passed along with the damage here, as it is for aircraft, so the hit can be
    // traced to its source.
    health->ApplyDamage(damage, eng::Vec3(0.f), eng::Vec3(0.f), myPlayer.get(), true, false, nullptr, 0.f);
}

void GamePlayManager::GunBulletsFired(eng::GameObject* enemy) {
    // Drawn afresh for each event, so hits from one burst can differ.
    DamageEnemy(enemy, static_cast<float>(eng::Random::Range(3, 8)));
}

void GamePlayManager::RocketFired(eng::GameObject* enemy, HomingMissile_Launcher* missile) {
    // The missile is removed before the target is looked at, so it goes even when it struck
    // nothing that takes damage.
    if (missile) missile->DestroyMissile();
    DamageEnemy(enemy, 2000.f);
}

// --- the robot's health ---

void GamePlayManager::ConsumePlayerHealth(float damage) {
    // The health bar is not changed here; it follows when the extension reports the new share
    // through NormalizedHealthLeft.
    if (auto* ext = Need(playerControllerExtension, "playerControllerExtension")) ext->ApplyDamage(damage);
}

void GamePlayManager::NormalizedHealthLeft(float value) {
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->UpdateHealthBar(value);
}

// The flying car's armour on the HUD's bar, as the share of it the craft has left: full at take-off
// with a whole craft, down in proportion to each hit, empty on the fatal one. (A fixed fifth a hit
// emptied the bar on a few knocks at take-off and hid which hit would be fatal.)
void GamePlayManager::JethealthBar() {
    eng::Image* bar = Need(healthBarFiller, "healthBarFiller");
    eng::GameObject* craft = jet.get();
    auto* armour = craft ? craft->GetComponent<kits::DamageManager>() : nullptr;
    if (bar && armour) bar->SetFillAmount(armour->Fraction());
}

// Back on the ground the bar is the robot's again.
void GamePlayManager::RobotHealthBar() {
    eng::Image* bar = Need(healthBarFiller, "healthBarFiller");
    auto* ext = playerControllerExtension.get();
    if (bar && ext) bar->SetFillAmount(ext->normalizeHealth());
}

void GamePlayManager::ShowWarning() {
    // Repeated requests are ignored while the flag is set, so they do not stack up beep timers.
    // The beep stops by itself after ten seconds, but the flag stays set until CancelWarning
    // clears it.
    if (GameConstants::isShowingWarning) return;
    GameConstants::isShowingWarning = true;
    if (SoundManager* s = Sound()) s->PlayWarningBeepSound(true);
    StartRoutine(WarningBeepFor(10));
}

eng::Routine GamePlayManager::WarningBeepFor(double seconds) {
    co_await eng::Seconds(seconds);
    if (SoundManager* s = Sound()) s->PlayWarningBeepSound(false);
}

void GamePlayManager::CancelWarning() {
    GameConstants::isShowingWarning = false;
    if (SoundManager* s = Sound()) s->PlayWarningBeepSound(false);
    // Also puts back the textures and colours that belong to the current robot.
    ApplyLooks();
}

void GamePlayManager::OnRobotDied() {
    StartRoutine(DeathScene());
}

eng::Routine GamePlayManager::DeathScene() {
    eng::GameObject* player = myPlayer.get();
    eng::GameObject* scene = robotDeathScene.get();
    // Fallen in the ground car: the wreck lies where the car is, and the car goes with the robot.
    eng::GameObject* car = groundCar.get();
    eng::GameObject* at =
        player && !player->activeInHierarchy() && car && car->activeInHierarchy() ? car : player;
    if (at && scene) {
        scene->transform().SetPosition(at->transform().position());
        scene->transform().SetRotation(at->transform().rotation());
    }
    if (at == car && car) car->SetActive(false);
    if (player) player->SetActive(false);
    if (scene) scene->SetActive(true);
    if (SoundManager* s = Sound()) s->PlaySparkSound(true);
    co_await eng::Seconds(3);
    if (SoundManager* s = Sound()) s->PlaySparkSound(false);
    SetShown(flareParticles, false);
    co_await eng::Seconds(1);
    if (GpUiManager* hud = gpUiManager.get()) hud->ShowLevelFailDialogue();
}

void GamePlayManager::PlayGunClips(const char* clip) {
    for (auto* gun : {&Gun, &Gun1})
        if (eng::Animation* anim = gun->get()) {
            // Set before the clip starts so that it runs five times as fast: a clip one second
            // long would take 0.2 seconds, well within the 0.7 of the spin-up.
            if (eng::AnimationState* state = anim->Find(clip)) state->speed = 5.f;
            anim->Play(clip);
        }
}

// --- landing ---

void GamePlayManager::OnLandingEffect() {
    eng::Log::Info("ShakingCam");
    SetShown(dustParticles, true);
    if (ShakeCamera* shake = Need(camObj, "camObj")) {
        // Set on each landing, before the shake starts, so a strength left by another use of the
        // camera does not carry over.
        shake->shakeIntensity = 0.2f;
        shake->DoShake();
    }
    StartRoutine(DustOff());
}

eng::Routine GamePlayManager::DustOff() {
    co_await eng::Seconds(0.5);
    SetShown(dustParticles, false);
}

// --- transformations ---

void GamePlayManager::TakeTransformAnimations() {
    // The animation is expected on the model's first child. The child count is tested first,
    // because a model without children has no child 0 to ask.
    if (eng::GameObject* model = convertedcar.get(); model && model->childCount() > 0)
        convertedFlyingcarAnim = model->GetChild(0)->GetComponent<eng::Animation>();
    if (eng::GameObject* model = transferRobo.get(); model && model->childCount() > 0)
        convertedRobocarAnim = model->GetChild(0)->GetComponent<eng::Animation>();
}

// Looked up on each call and null when the craft or its flight system is missing, in which case a
// speed change does nothing.
kits::FlightSystem* GamePlayManager::Flight() const {
    eng::GameObject* craft = jet.get();
    return craft ? craft->GetComponent<kits::FlightSystem>() : nullptr;
}

void GamePlayManager::SetFlightSpeed(float speed) {
    if (kits::FlightSystem* f = Flight()) f->Speed = speed;
}

void GamePlayManager::FollowOnMap(const eng::Ref<eng::GameObject>& target) {
    if (kits::Minimap* m = minimap.get()) m->target = target;
}

namespace {
// Local pose: the vehicles and the transformation models share one parent frame.
void TakeLocalPose(eng::GameObject* to, eng::GameObject* from) {
    if (!to || !from) return;
    to->transform().SetLocalPosition(from->transform().localPosition());
    to->transform().SetLocalRotation(from->transform().localRotation());
}

void PlayClip(const eng::Ref<eng::Animation>& anim, const char* clip) {
    if (eng::Animation* a = anim.get()) a->Play(clip);
}

void PlaySound(const eng::Ref<eng::AudioSource>& source) {
    if (eng::AudioSource* s = source.get()) s->Play();
}
}  // namespace

// The HUD hides the starting button for the whole run of a transformation, but the events are static
// and anything may raise them; two routines moving the same vehicles at once would leave none of them,
// or two, in play, so the second request is turned down.
bool GamePlayManager::BeginTransformation(const char* which) {
    // The flag is raised here and lowered on the last line of each transformation routine. A new
    // exit from one of those routines must lower it too, or every later transformation would be
    // refused.
    if (transforming_) {
        eng::Log::Info(std::string("GamePlayManager: ") + which + " ignored, a transformation is running");
        return false;
    }
    transforming_ = true;
    return true;
}

void GamePlayManager::ConvertToGroundcar() {
    if (BeginTransformation("ConvertToGroundcar")) StartRoutine(RobotToCar());
}

// Runs in three stages: the model replaces the robot and plays its clip, the car replaces the
// model, and the buttons return. With the default timeToTransform of 2 the whole takes about 7
// seconds.
eng::Routine GamePlayManager::RobotToCar() {
    GpUiManager* hud = Need(gpUiManager, "gpUiManager");
    SetShown(carButton, false);
    eng::GameObject* robot = Need(myPlayer, "myPlayer");
    if (eng::GameObject* model = Need(transferRobo, "transferRobo"); model && robot) {
        // The world pose is used here, while the later hand-over from the model to the car uses
        // the local one.
        model->transform().SetPosition(robot->transform().position());
        model->transform().SetRotation(robot->transform().rotation());
    }
    if (hud) hud->RobotControlsHide();
    SetFlightSpeed(0.f);
    SetShown(transferRobo, true);
    PlayClip(convertedRobocarAnim, "converttocar");
    PlaySound(robotConversionSound);
    SetShown(playerCam, false);
    SetShown(myPlayer, false);

    co_await eng::Seconds(timeToTransform);
    // The car is placed while still hidden. Otherwise it would appear where it was last left
    // rather than where the robot changed.
    TakeLocalPose(groundCar.get(), transferRobo.get());
    SetShown(groundcarParent, true);
    SetShown(transferRobo, false);
    SetShown(groundCar, true);
    SetShown(drivoCamera, true);
    FollowOnMap(groundCar);
    if (GpUiManager* h = gpUiManager.get()) h->DrivoControlsActive();

    // The car can be driven during this wait, but a new transformation is still refused, since the
    // flag drops together with the return of the buttons.
    co_await eng::Seconds(5);
    SetShown(robotButton, true);
    if (LevelHandler::CurrentKinds().flyingCar) SetShown(flyingcarActiveButton, true);
    transforming_ = false;
}

void GamePlayManager::ConverToRobot() {
    if (BeginTransformation("ConverToRobot")) StartRoutine(CarToRobot());
}

eng::Routine GamePlayManager::CarToRobot() {
    SetShown(robotButton, false);
    if (LevelHandler::CurrentKinds().flyingCar) SetShown(flyingcarActiveButton, false);
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->DrivoControlsHide();
    // The car's pose must be taken before the model is shown, or the change would play at the spot
    // of the previous one.
    TakeLocalPose(Need(transferRobo, "transferRobo"), Need(groundCar, "groundCar"));
    SetShown(transferRobo, true);
    PlayClip(convertedRobocarAnim, "converttorobot");
    PlaySound(robotConversionSound);
    // Switches off the parent and not the car itself, so the car keeps its own active state;
    // RobotToCar switches both on again.
    SetShown(groundcarParent, false);

    co_await eng::Seconds(timeToTransform);
    // The robot comes back where the car was, because the model has held the car's pose since the
    // start of the change.
    TakeLocalPose(myPlayer.get(), transferRobo.get());
    SetShown(transferRobo, false);
    SetShown(playerCam, true);
    SetShown(myPlayer, true);
    SetShown(drivoCamera, false);
    FollowOnMap(myPlayer);
    if (GpUiManager* h = gpUiManager.get()) h->RobotControlsActive();

    co_await eng::Seconds(5);
    SetShown(carButton, true);
    transforming_ = false;
}

void GamePlayManager::FlyingCarActive() {
    if (BeginTransformation("FlyingCarActive")) StartRoutine(CarToFlyingCar());
}

eng::Routine GamePlayManager::CarToFlyingCar() {
    SetShown(flyingcarActiveButton, false);
    // Where the level also has the robot, it cannot be called up from the air.
    const bool robotToo = !LevelHandler::CurrentKinds().car;
    if (robotToo) SetShown(robotButton, false);
    eng::GameObject* model = Need(convertedcar, "convertedcar");
    if (eng::GameObject* car = Need(groundCar, "groundCar"); model && car) {
        model->transform().SetLocalPosition(car->transform().localPosition());
        model->transform().SetLocalEulerAngles(car->transform().localEulerAngles());
    }
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->DrivoControlsHide();
    SetFlightSpeed(0.f);
    PlaySound(boostSound);
    SetShown(convertedcar, true);
    PlayClip(convertedFlyingcarAnim, "startfly");
    SetShown(groundCar, false);
    if (eng::GameObject* craft = Need(jet, "jet"); craft && model) {
        craft->transform().SetLocalPosition(model->transform().localPosition());
        craft->transform().SetLocalEulerAngles(model->transform().localEulerAngles());
    }
    SetShown(drivoCamera, false);

    co_await eng::Seconds(timeToTransform);
    SetShown(jetParent, true);
    SetShown(jetcam, true);
    SetShown(jet, true);
    FollowOnMap(jet);
    SetShown(convertedcar, false);
    JethealthBar();

    co_await eng::Seconds(1);
    if (GpUiManager* h = gpUiManager.get()) h->JetControlsActive();
    co_await eng::Seconds(1);
    SetShown(flyingcarDeActiveButton, true);
    transforming_ = false;
}

void GamePlayManager::GroundCarActive() {
    if (BeginTransformation("GroundCarActive")) StartRoutine(FlyingCarToCar());
}

eng::Routine GamePlayManager::FlyingCarToCar() {
    SetShown(flyingcarDeActiveButton, false);
    if (GpUiManager* hud = Need(gpUiManager, "gpUiManager")) hud->JetControlsHide();
    BoostDeActive();  // its button goes with the jet's controls, released or not
    SetFlightSpeed(0.f);
    PlaySound(robotConversionSound);
    TakeLocalPose(Need(convertedcar, "convertedcar"), Need(jet, "jet"));
    SetShown(convertedcar, true);
    SetShown(jet, false);
    TakeLocalPose(groundCar.get(), convertedcar.get());
    PlayClip(convertedFlyingcarAnim, "endfly");
    SetShown(jetcam, false);

    co_await eng::Seconds(timeToTransform);
    SetShown(flyingcarDeActiveButton, false);
    SetShown(convertedcar, false);
    SetShown(drivoCamera, true);
    SetShown(groundCar, true);
    FollowOnMap(groundCar);
    RobotHealthBar();

    co_await eng::Seconds(1);
    if (GpUiManager* h = gpUiManager.get()) h->DrivoControlsActive();
    co_await eng::Seconds(3);
    SetShown(flyingcarActiveButton, true);
    SetShown(flyingcarDeActiveButton, false);
    if (!LevelHandler::CurrentKinds().car) SetShown(robotButton, true);
    transforming_ = false;
}

void GamePlayManager::BoostActive() {
    // The lens effect is optional: without a flight camera or a profile on it, the boost still
    // works.
    if (eng::GameObject* cam = jetcam.get())
        if (auto* profile = cam->GetComponent<eng::PostProcessProfile>())
            profile->chromaticAberration.enabled = true;
    SetShown(boostParticles, true);
    PlaySound(boostSound);
    // Sets the speed at once, while HoldBoost below gives the pilot the same value so that its
    // next frame does not undo it.
    SetFlightSpeed(150.f);
    HoldBoost(150.f);
}

// The craft's pilot sets the speed every frame from the stick: it must know the boost is held, or
// the boost would last one frame.
void GamePlayManager::HoldBoost(float speed) {
    if (eng::GameObject* craft = jet.get())
        if (auto* pilot = craft->GetComponent<kits::FlightPlayerControl>()) pilot->boostSpeed = speed;
}

void GamePlayManager::BoostDeActive() {
    SetShown(boostParticles, false);
    if (eng::GameObject* cam = jetcam.get())
        if (auto* profile = cam->GetComponent<eng::PostProcessProfile>())
            profile->chromaticAberration.enabled = false;
    // Drops the speed straight away, and the 0 passed to HoldBoost then tells the pilot that no
    // boost is held. Calling this with no boost running is allowed, as FlyingCarToCar does.
    SetFlightSpeed(20.f);
    HoldBoost(0.f);
}
