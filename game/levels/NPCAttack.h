// An armed enemy's gun: fires at the player while its animator says "Attacking", shows the muzzle
// flashes and tracers, and asks the hub to take health from the robot for every shot that hits it.
#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Animator;
class Renderer;
}  // namespace eng
namespace kits {
class NpcAi;
}

class NPCAttack : public eng::Behaviour {
  public:
    static inline eng::Event<NPCAttack, float> ConsumePlayerHealth{"NPCAttack.ConsumePlayerHealth"};
    // Every hit on the player, from an enemy's gun, a rocket's blast or an aircraft's rounds, asks
    // the hub for the health through here; `from` is where it came from, for the HUD's marker.
    static void HurtPlayer(float damage, std::optional<eng::Vec3> from = std::nullopt);

    // The player has no control yet (the objective is not confirmed, a cut-scene plays, the HUD is
    // held) or the level is over: every enemy gun holds its fire. False with no HUD in the scene.
    static bool HoldFire();
    // Whether `o` is what the robot's armour covers: the robot itself, or the ground car it drives
    // (the robot's health goes with it into the car).
    static bool IsPlayersArmour(const eng::GameObject& o);

    float range = 100.f;
    float inaccuracy = 0.5f;  // metres of spread at the aim point
    float fireRate = 0.097f;  // seconds between shots
    int burstShots = 0;
    int randomShots = 0;
    // Rest after a burst, in seconds; 0 lets the next burst follow at once.
    float burstPause = 0.f;
    float force = 20.f;
    float damage = 10.f;
    float fireFxRandPitch = 0.86f;
    eng::Ref<eng::Renderer> muzzleFlash;
    eng::Ref<eng::Renderer> muzzleFlash2;
    eng::Ref<eng::GameObject> BulletTracer;
    eng::Ref<eng::GameObject> BulletTracer2;
    eng::Ref<eng::GameObject> bulletstarget;
    // Where the shots leave from; the gun's own object when empty.
    eng::Ref<eng::GameObject> muzzle;
    // Where on the target the gun aims, above its position.
    float aimHeight = 1.6f;
    // Closer than this the shot goes straight, without spread.
    float spreadFromDistance = 2.f;

    bool shootingFlag = false;
    bool shooting = false;
    double shootStartTime = -1.0;
    int shotsFired = 0;
    float damageAmt = 0.f;

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void FireOneShot();

  private:
    void ShowFlashes(bool on);
    void ShowTracers(bool on);

    eng::Ref<kits::NpcAi> ai_;
    eng::Ref<eng::Animator> animator_;
    double lastShotTime_ = -1e9;
    double restUntil_ = -1e9;
    int burstLength_ = -1;
};
