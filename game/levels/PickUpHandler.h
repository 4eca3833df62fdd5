// The pick-up point of a rescue: tells the hub when the player first arrives.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class PickUpHandler : public eng::Behaviour {
  public:
    static inline eng::Event<> OnPickingPosition{"PickUpHandler.OnPickingPosition"};

    eng::Ref<eng::GameObject> finalSpot;  // the destination, shown once the person is picked up
    eng::Ref<eng::GameObject> mapPoint;   // the point's marker on the minimap
    bool once = false;
};
