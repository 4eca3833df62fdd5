// The pick-up point of a rescue: the first time the player arrives it shows the destination, hides
// the point's figure and minimap marker, and tells the hub.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Collider;
}

class PickUpHandler : public eng::Behaviour {
  public:
    static inline eng::Event<PickUpHandler> OnPickingPosition{"PickUpHandler.OnPickingPosition"};

    eng::Ref<eng::GameObject> finalSpot;  // the destination, shown once the person is picked up
    eng::Ref<eng::GameObject> mapPoint;   // the point's marker on the minimap
    bool once = false;

    void OnTriggerEnter(eng::Collider& other) override;
};
