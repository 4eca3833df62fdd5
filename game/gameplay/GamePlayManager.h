// The gameplay hub: while a level runs it listens to every gameplay event (HUD controls, level set-up,
// missions, weapons, robot, enemies, dialogs) and turns each into calls on the robot, the HUD, the
// weapons or the level set-up. It also counts kills and reloads the scene for next and restart.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/render/Material.h"
#include "kits/hero/OrbitCamera.h"

namespace kits {
class Minimap;
class FlightSystem;
}  // namespace kits

namespace eng {
class AudioSource;
class Animation;
class Image;
}  // namespace eng

class HeroCtrl;
class HeroControllerExtension;
class ShakeCamera;
class MiniGun_FireScript_Handler;
class LauncherMechanics_Handler;
class HomingMissile_Launcher;
class GpUiManager;
class LevelHandler;

class GamePlayManager : public eng::Behaviour {
  public:
    // The first hub created; a destroyed one counts as absent.
    static inline eng::Ref<GamePlayManager> instance;

    eng::Ref<kits::OrbitCamera> playerCamera;
    eng::Ref<HeroCtrl> playerController;
    eng::Ref<HeroControllerExtension> playerControllerExtension;
    eng::Ref<eng::GameObject> myPlayer;
    eng::Ref<eng::GameObject> playerCam;
    eng::Ref<ShakeCamera> camObj;
    eng::Ref<eng::GameObject> dustParticles;
    eng::Ref<MiniGun_FireScript_Handler> miniGunFireHandler;
    eng::Ref<MiniGun_FireScript_Handler> miniGunFireHandler2;
    eng::Ref<LauncherMechanics_Handler> rocketLauncherHandler;
    eng::Ref<GpUiManager> gpUiManager;
    eng::Ref<LevelHandler> levelHandler;
    eng::Ref<eng::GameObject> pickingUpPosition;
    // How far from the pick-up point (across the ground) PICK UP still reaches the person.
    static constexpr float kPickUpReach = 5.f;
    int totalEnemiesToKill = 0;
    int enemiesKilledSoFar = 0;
    int currentLevelType = 0;
    std::vector<eng::TexturePtr> robotBodyTexture;  // one per robot
    std::vector<eng::TexturePtr> robotHatTexture;
    std::vector<eng::Color> carPaints;  // the car's colour for each robot (robots.json)
    eng::MaterialPtr carMaterial;
    eng::MaterialPtr wigsMaterial;
    eng::MaterialPtr robotHat;
    eng::MaterialPtr robotBody;

    // Transformations.
    eng::Ref<eng::GameObject> groundCar, convertedcar, drivoCamera, jet, jetcam, transferRobo, jetParent,
        groundcarParent, flyingcarActiveButton, flyingcarDeActiveButton, carButton, robotButton;
    eng::Ref<eng::AudioSource> robotConversionSound, boostSound;
    eng::Ref<eng::GameObject> boostParticles;
    float timeToTransform = 2.f;
    eng::Ref<eng::Animation> convertedFlyingcarAnim;  // taken on the first frame
    eng::Ref<eng::Animation> convertedRobocarAnim;

    // Declared and authored, with no behaviour in the hub.
    eng::Ref<eng::GameObject> jetControls, enemySpawner, jetToRobotAnim, robotToJetAnim, boostButton;

    eng::Ref<eng::GameObject> dummyEnv;
    eng::Ref<eng::Image> healthBarFiller;
    eng::Ref<eng::Animation> Gun;
    eng::Ref<eng::Animation> Gun1;
    eng::Ref<eng::GameObject> map;
    eng::Ref<eng::GameObject> robotDeathScene;
    eng::Ref<eng::GameObject> flareParticles;
    eng::Ref<eng::GameObject> flyingConversionButtons;
    eng::Ref<eng::GameObject> robocarConversionButtons;
    // The minimap whose follow target is the vehicle in use.
    eng::Ref<kits::Minimap> minimap;
    eng::RoutineHandle fireCo;

    // Entry points from outside the event wiring.
    static void EnemyDied();
    void JethealthBar();
    void RobotHealthBar();
    void OnFireDown();
    void OnFireUp();
    void SetFlying(bool value);
    void SetCarMaterial();

    // Event handlers.
    void SetPickUpPosition(eng::GameObject* point);
    void SetLevelType(int type);
    void SetLevelObjectiveText(const std::string& text);
    void ShowWeaponary();
    void SetStartPosition(eng::GameObject* point);
    void SetEnemiesToKill(int count);
    void ShowLevelObjective();
    void OnFlyPressed();
    void OnFirePressed(bool value);
    void OnEquipWeaponPressed();
    void OnRocketFirePressed();
    void OnPickUpPressed();
    void StopRobotFlying();
    void ShowWarning();
    void CancelWarning();
    void OnRobotDied();
    void SetRocketButton(bool value);
    void NormalizedHealthLeft(float value);
    void HasPickedUpPerson();
    void OnLandingEffect();
    void ConsumePlayerHealth(float damage);
    void GunBulletsFired(eng::GameObject* enemy);
    void RocketFired(eng::GameObject* enemy, HomingMissile_Launcher* missile);
    void ShowControls(eng::GameObject* dialogueReference);
    void OnPickingPosition();
    void LevelCompleteHandler();
    void EnemyKilled();
    void OnNextPressed();
    void OnRestartPressed();
    void RobotFlyingStopped();
    void TutuorialEnd() {}
    void DisableJoyStick();
    void OnDropingPosition() {}
    void SetYAxis(int minY, int maxY);
    void ConverToRobot();
    void ConvertToGroundcar();
    void FlyingCarActive();
    void GroundCarActive();
    void BoostActive();
    void BoostDeActive();

    // A transformation routine is running (from the press until its button reveal).
    bool transforming() const { return transforming_; }

    // How many event subscriptions the hub holds now (52 while active).
    size_t subscriptionCount() const { return subs_.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    void Subscribe();
    void ApplyLooks();
    void PlacePlayerAt(eng::GameObject* point);
    void DamageEnemy(eng::GameObject* enemy, float damage);
    void TakeTransformAnimations();
    void PlayGunClips(const char* clip);
    eng::Routine UpdateEnemyBar(double wait);
    eng::Routine ConversionButtonsHandler();
    eng::Routine LevelCompleteAfter(double seconds);
    eng::Routine equipWeaponHandler();
    eng::Routine FireSpinUp();
    eng::Routine DustOff();
    eng::Routine WarningBeepFor(double seconds);
    eng::Routine DeathScene();
    eng::Routine ObjectiveAfterCutScene();
    std::string deferredObjective_;  // waiting for a mission's opening scene to end
    bool objectiveDeferred_ = false;
    kits::FlightSystem* Flight() const;
    void SetFlightSpeed(float speed);
    void HoldBoost(float speed);
    void FollowOnMap(const eng::Ref<eng::GameObject>& target);
    bool BeginTransformation(const char* which);
    eng::Routine RobotToCar();
    eng::Routine CarToRobot();
    eng::Routine CarToFlyingCar();
    eng::Routine FlyingCarToCar();

    eng::Subscriptions subs_;
    bool transforming_ = false;
};
