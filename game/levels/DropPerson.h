// A drop point of a rescue: tells the hub when the player first arrives.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class DropPerson : public eng::Behaviour {
  public:
    static inline eng::Event<> OnDropingPosition{"DropPerson.OnDropingPosition"};

    eng::Ref<eng::GameObject> mapPoint;
    bool once = false;
};
