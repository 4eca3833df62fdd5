// Beside a TrafficController on a traffic car's trigger volume: the car also waits for the
// player's ground car, as it does for the robot and the enemies.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Collider;
}

class TrafficController;

class TrafficYield : public eng::Behaviour {
  public:
    eng::Ref<TrafficController> controller;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};
