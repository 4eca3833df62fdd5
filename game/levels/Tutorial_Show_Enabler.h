// Stops the player's car where the tutorial wants it to change back to the robot, and sets the
// transform button's hint animation going. Hidden for good once "Tutorial_Done" is 1.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Collider;
}

class Tutorial_Show_Enabler : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> transformButton;  // carries the hint animator
    eng::Ref<eng::GameObject> car;              // carries the rigid body

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
