// The approach zone round a car level's pick-up point: when the player's ground car drives in, the
// car turns back into the robot there (as the ROBOT button would) and a line on screen says why, so
// the pick-up goes on on foot. Reacts once.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Collider;
}

class CarArrivalZone : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> notice;  // the on-screen line, shown for `noticeSeconds`
    float noticeSeconds = 4.f;
    bool once = false;

    void OnTriggerEnter(eng::Collider& other) override;
    void Update() override;
    void OnDisable() override;

  private:
    float noticeLeft_ = 0.f;
};
