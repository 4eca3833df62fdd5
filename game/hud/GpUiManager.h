// The gameplay HUD. Every on-screen control becomes a static event that the hub acts on; the hub in
// turn asks the HUD to show the control set of the current mode, record the level type, the paused
// and flying states, grey out the rocket button and open the dialogs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class GpUiManager : public eng::Behaviour {
  public:
    // The first HUD to reach its first frame; a destroyed one counts as absent.
    static inline eng::Ref<GpUiManager> instance;

    static inline eng::Event<GpUiManager> OnFlyPressed{"GpUiManager.OnFlyPressed"};
    // true while firing is wanted, false on release.
    static inline eng::Event<GpUiManager, bool> OnFirePressed{"GpUiManager.OnFirePressed"};
    static inline eng::Event<GpUiManager> OnEquipWeaponPressed{"GpUiManager.OnEquipWeaponPressed"};
    static inline eng::Event<GpUiManager> OnRocketFirePressed{"GpUiManager.OnRocketFirePressed"};
    static inline eng::Event<GpUiManager> OnPickUpPressed{"GpUiManager.OnPickUpPressed"};
    static inline eng::Event<GpUiManager> OnSwitchToRobotMode{"GpUiManager.OnSwitchToRobotMode"};
    // The game itself turns the car back into the robot (a mission's arrival zone), as the button would.
    static void SwitchToRobotMode() { OnSwitchToRobotMode.Raise(); }
    static inline eng::Event<GpUiManager> OnSwitchTojetMode{"GpUiManager.OnSwitchTojetMode"};
    static inline eng::Event<GpUiManager> OnFlyingCarMode{"GpUiManager.OnFlyingCarMode"};
    static inline eng::Event<GpUiManager> OnGroundCarMode{"GpUiManager.OnGroundCarMode"};
    static inline eng::Event<GpUiManager> OnBoost{"GpUiManager.OnBoost"};
    static inline eng::Event<GpUiManager> OnBoostDeactive{"GpUiManager.OnBoostDeactive"};
    static inline eng::Event<GpUiManager> StopRobotFlying{"GpUiManager.StopRobotFlying"};
    static inline eng::Event<GpUiManager> ShowWarning{"GpUiManager.ShowWarning"};
    static inline eng::Event<GpUiManager> CancelWarning{"GpUiManager.CancelWarning"};
    static inline eng::Event<GpUiManager> OnRobotDied{"GpUiManager.OnRobotDied"};
    // Never raised by the HUD; declared so that the hub can listen.
    static inline eng::Event<GpUiManager> DisableJoyStick{"GpUiManager.DisableJoyStick"};

    // Controls and state.
    bool isShootingLevel = false;
    bool isRescueLevel = false;
    bool isDualLevel = false;
    bool inPickingPosition = false;
    std::vector<eng::Ref<eng::GameObject>> gos;   // "Enemy" objects hidden by the last dialog
    std::vector<eng::Ref<eng::GameObject>> gos1;  // "close" objects hidden by the last dialog
    eng::Ref<eng::Button> rocketLauncherButton;   // child 0 holds the cooldown overlay image
    std::vector<eng::Ref<eng::GameObject>> commonControls;
    std::vector<eng::Ref<eng::GameObject>> rescueControls;  // 0: the pick-up button
    eng::Ref<eng::Text> criminalCount;
    bool isGamePaused = true;  // the level waits for the objective dialog's OK
    bool isFlying = false;
    int levelNumber = 0;
    eng::Ref<eng::GameObject> jetCanvas;
    eng::Ref<eng::GameObject> robotCanvas;
    eng::Ref<eng::GameObject> drivoCanvas;

    // Bars, warnings and loading.
    eng::Ref<eng::Image> healthBarFiller;
    eng::Ref<eng::Image> timerFiller;
    eng::Ref<eng::Image> staminaFiller;
    eng::Ref<eng::GameObject> GlowImage;
    eng::Ref<eng::GameObject> revive_dilog;
    eng::Ref<eng::Image> revive_filler;
    eng::Ref<eng::GameObject> dummyLoading;
    float timeDecreaseAmount = 0.005f;
    float staminaIncreaseAmount = 0.1f;
    float staminaDecreaseAmount = 0.1f;

    // Dialogs.
    eng::Ref<eng::GameObject> levelCompleteDialogue;
    eng::Ref<eng::GameObject> levelFailDialogue;
    eng::Ref<eng::GameObject> jetmap;
    eng::Ref<eng::GameObject> coinField;
    eng::Ref<eng::GameObject> coinField2;
    eng::Ref<eng::Text> coinText;
    std::vector<eng::Ref<eng::GameObject>> reasonsOfLevelFail;
    eng::Ref<eng::GameObject> objectiveDialogue;
    eng::Ref<eng::GameObject> pauseDialogue;

    // Button operations: each raises its event.
    void flyButtonPressed();
    void fireButtonPressed(bool check);
    void equipWeaponButtonPressed();
    void rocketFireButtonPressed();
    void pickUpButtonPressed();  // also hides itself
    void SwitchRobotModePressed();
    void SwitchJetModePressed();
    void FlyingCarPressed();
    void GroundCarActivePressed();
    void JetBoostPressed();
    void JetBoostDactive();

    // Called by the hub and the dialogs.
    void SetLevelType(int type);
    void ShowControls(eng::GameObject* dialogueReference);
    void HideControls();
    void SetGamePaused(bool check) { isGamePaused = check; }
    void SetFlying(bool check) { isFlying = check; }
    // The player stands at a pick-up point: the walk stick, fire and fly give way to the PICK UP button.
    void ManagePickUp();
    void HasPickedUp();
    void UpdateEnemyBar(const std::string& text);
    void setRocketLauncherButton(bool check);
    void active();
    void RobotControlsActive() { SetShown(robotCanvas, true); }
    void RobotControlsHide() { SetShown(robotCanvas, false); }
    void JetControlsActive() { SetShown(jetCanvas, true); }
    void JetControlsHide() { SetShown(jetCanvas, false); }
    void DrivoControlsActive() { SetShown(drivoCanvas, true); }
    void DrivoControlsHide() { SetShown(drivoCanvas, false); }
    void ShowObjectiveDialogue(const std::string& objectiveText);
    void ShowPauseDialogue();

    void UpdateHealthBar(float healthLeft);
    void ShowLoading();
    void ShowLevelCompleteDialogue();
    void ShowLevelFailDialogue();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The cooldown overlay on the rocket button (its first child's image).
    eng::Image* CooldownOverlay() const;

  private:
    static void SetShown(const eng::Ref<eng::GameObject>& o, bool on);
    void HideWorld();
    void StopFilling();
    eng::Routine fillNow();
    eng::Routine startFilling(float val);
    void UpdateTimer(float dt);
    void UpdateStamina(float dt);

  public:
    // Timed steps of the two end-of-level presentations.
    eng::Routine ShowCoins(bool val);
    eng::Routine CallAd(int adNumber);
    eng::Routine LevelfailDialogeActive();
    eng::Routine ShowReason();

  private:
    eng::RoutineHandle fillNow_;
    std::vector<eng::RoutineHandle> fillSteps_;
    bool levelClock_ = true;  // the level being played has a clock
    // A failed level's stamp is still to land: its interstitial waits for it, then this long more.
    bool reasonPending_ = false;
    static constexpr double reasonReadSeconds = 1.0;
};
