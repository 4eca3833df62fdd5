// One of the robot's two miniguns: fires along its barrel while the fire control is held and reports
// every frame whose line cast hits an enemy.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class MiniGun_FireScript_Handler : public eng::Behaviour {
  public:
    // The object that owns the hit collider.
    static inline eng::Event<eng::GameObject*> GunBulletsFired{"MiniGun_FireScript_Handler.GunBulletsFired"};
    // Never raised; the hub listens so that a gun could narrow the camera's vertical range.
    static inline eng::Event<int, int> SetYAxis{"MiniGun_FireScript_Handler.SetYAxis"};

    bool gunStartFiring = false;

    // The only way to start and stop the gun.
    void fireButton_State(bool temp) { gunStartFiring = temp; }
};
