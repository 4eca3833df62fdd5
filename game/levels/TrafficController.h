// On a traffic car's trigger volume in front of it: the car waits while the player or an enemy
// stands in the way and drives on when they step out.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
class Animation;
class Collider;
}  // namespace eng
namespace kits {
class PathMover;
}

class TrafficController : public eng::Behaviour {
  public:
    eng::Ref<kits::PathMover> car;
    std::vector<eng::Ref<eng::Animation>> wheelAnims;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

  private:
    static bool StopsFor(const eng::Collider& other);
    void Halt();
};
