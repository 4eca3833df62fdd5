// One way of starting a level with the player's shared objects: when the set-up object first becomes
// active it takes the shared rig under itself (keeping its pose) and brings the rig's objects into
// its starting mode, so several set-ups can share one robot, car and jet without copies.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace kits {

class PlayerSetup : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> rig;
    std::vector<eng::Ref<eng::GameObject>> hide;  // deactivated first
    std::vector<eng::Ref<eng::GameObject>> show;  // then activated

    void Awake() override;
};

}  // namespace kits
