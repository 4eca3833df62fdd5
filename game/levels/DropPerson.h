// A drop point of a rescue: the first time the player arrives it hides its figure and minimap
// marker and tells the hub.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Collider;
}

class DropPerson : public eng::Behaviour {
  public:
    static inline eng::Event<DropPerson> OnDropingPosition{"DropPerson.OnDropingPosition"};

    eng::Ref<eng::GameObject> mapPoint;
    bool once = false;

    void OnTriggerEnter(eng::Collider& other) override;
};
