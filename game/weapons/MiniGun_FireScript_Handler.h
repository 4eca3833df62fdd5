// One of the robot's two miniguns: fires along its barrel while the fire control is held and reports
// its hits on an enemy, sixty a second of game time at any frame rate; owns the sparks, tracer,
// sound, shake and shells.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace eng {
class ParticleSystem;
}
class ShakeCamera;

class MiniGun_FireScript_Handler : public eng::Behaviour {
  public:
    // The object that owns the hit collider; raised once for every 60th of a second of game time the
    // line stays on an enemy, so the hub's damage per event is a damage per second.
    static inline eng::Event<MiniGun_FireScript_Handler, eng::GameObject*> GunBulletsFired{
        "MiniGun_FireScript_Handler.GunBulletsFired"};
    // Never raised; the hub listens so that a gun could narrow the camera's vertical range.
    static inline eng::Event<MiniGun_FireScript_Handler, int, int> SetYAxis{
        "MiniGun_FireScript_Handler.SetYAxis"};

    // This frame's line cast while firing (empty while idle); its pointers are only good during the
    // frame of the cast.
    eng::RaycastHit hit;
    eng::Ref<eng::GameObject> miniGun_FrontSideRotator;  // its first child carries the muzzle-flash mesh
    eng::Ref<eng::GameObject> emptyShellSpawn_location;
    eng::Ref<eng::GameObject> emptyshells;  // template, inactive
    eng::Ref<eng::GameObject> bulletTracer;
    eng::Ref<eng::GameObject> emptyShellSpawn_locationForGun2;
    eng::Ref<eng::GameObject> fireParticle;  // template, inactive
    bool firing = false;
    bool stopping = true;
    eng::Ref<eng::ParticleSystem> pst;
    bool gunStartFiring = false;
    bool once = false;
    eng::Ref<eng::GameObject> startPosition;
    eng::Ref<ShakeCamera> cam;
    bool gunOne = true;
    eng::Ref<eng::GameObject> newTarget;
    eng::Ref<eng::GameObject> ParentTransform;
    float healthOfEnemy = 1.f;

    // Aiming: the mount turns to what the crosshair at the centre of aimCamera's view points at, the
    // first thing the view's line meets beyond the robot within reach (the far end of the reach when
    // it meets nothing). An enemy within reach, at most aimConeDegrees to the side of the view's
    // heading and holdPitchDegrees above or below its line, is taken instead (the one nearest the
    // heading), so a person standing lower than the line is still hit. The hold on an enemy being hit
    // (newTarget) lasts until it dies or the view turns more than holdConeDegrees away from it. An
    // enemy behind a wall (a line from the mount to it meets something else first) is not taken. Left
    // empty, the mount keeps its authored pose.
    eng::Ref<eng::GameObject> aimCamera;
    float aimConeDegrees = 12.f;
    float aimPitchDegrees = 25.f;
    float holdConeDegrees = 30.f;
    // What the line can hit: the robot's own layer is left out by the scene so the line passes it.
    int lineMask = eng::Physics::kDefaultRaycastLayers;

    // The only way to start and stop the gun.
    void fireButton_State(bool temp) { gunStartFiring = temp; }

    // The enemy the gun is turned to this frame (its hold or the one near the crosshair), or null.
    eng::GameObject* aimedEnemy() const { return aimedEnemy_.get(); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void AimAlongCamera();
    bool InSight(eng::Vec3 from, eng::Vec3 point, eng::GameObject* enemy) const;
    void Spark(eng::GameObject* at);
    eng::Routine spawnEmptyBullets();
    eng::Ref<eng::GameObject> aimedEnemy_;
    // Hits owed, in 60ths of a second of game time spent on an enemy.
    float hitClock_ = 0.f;
};
