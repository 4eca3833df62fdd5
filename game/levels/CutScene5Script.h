// A showcase sequence of the transforming car: the parked dummy gives way to the animated car,
// which gives way to the flying car, and then the sequence switches itself off.
#pragma once

#include "engine/core/GameObject.h"

class CutScene5Script : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> car_dummy;
    eng::Ref<eng::GameObject> car_animated;
    eng::Ref<eng::GameObject> car_flying;

    void Start() override;

  private:
    eng::Routine Sequence();
};
