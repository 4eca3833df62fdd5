// A meteor trap: while the player stays in its trigger volume a meteor falls from the spawn point,
// at most one every ten seconds.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Collider;
}

class spwanMeteor : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> meteor;      // the template copied for each meteor
    eng::Ref<eng::GameObject> spawnPoint;  // where the meteors appear
    bool isFiringMeteor = false;           // a meteor fell less than ten seconds ago

    static constexpr double kReloadSeconds = 10.0;

    void OnTriggerStay(eng::Collider& other) override;
    void SpawnMeteor();

  private:
    eng::Routine Reload();
};
