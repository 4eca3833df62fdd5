// A heavy enemy robot's rocket pod: while the robot is attacking the player it fires one slow
// rocket every `interval` seconds at where the player stands now, so moving aside dodges it.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng
namespace kits {
class NpcAi;
}

class EnemyRocketLauncher : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> rocketTemplate;  // inactive, carries EnemyRocket
    eng::Ref<eng::GameObject> muzzle;          // where rockets leave; the pod's own object when empty
    eng::Ref<eng::AudioSource> launchSound;
    float interval = 5.f;
    float firstDelay = 2.5f;  // after it starts attacking, so a robot never fires as it arrives
    float range = 60.f;
    float aimHeight = 1.6f;

    int rocketsFired = 0;  // runtime

    void OnEnable() override;
    void Update() override;
    void Fire(eng::GameObject* target);

  private:
    eng::Ref<kits::NpcAi> ai_;
    eng::Ref<eng::Animator> animator_;
    double nextShot_ = -1.0;
};
