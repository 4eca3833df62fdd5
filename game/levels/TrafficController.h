// On a traffic car's trigger volume in front of it: the car waits while the player or an enemy
// stands in the way and drives on when they step out. A robot that stays in the way longer than
// `goRoundAfter` is driven round, on the side away from it, so that neither blocks the other.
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
    float goRoundAfter = 5.f;  // seconds of waiting for the player; <= 0 waits for ever
    float carWidth = 2.f, carLength = 4.6f;
    float clearance = 1.6f;  // kept between the car's side and the player going round

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

  private:
    bool StopsFor(const eng::Collider& other) const;
    void Halt();
    void GoRound(const eng::Collider& player);
    double waitingSince_ = -1.0;  // game time the player started holding the car; < 0 when not
};
