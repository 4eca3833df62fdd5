// Arms the climbing trigger at a ledge's edge as soon as anything reaches the volume below it.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class BoxCollider;
class Collider;
}  // namespace eng

class EdgeClimbTriggerActivate : public eng::Behaviour {
  public:
    eng::Ref<eng::BoxCollider> triggerToActivate;

    void OnTriggerEnter(eng::Collider& other) override;
};
