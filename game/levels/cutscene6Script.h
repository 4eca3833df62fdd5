// A showcase sequence of the car standing up as a robot: the parked dummy gives way to the
// animated robot, and then the sequence switches itself off.
#pragma once

#include "engine/core/GameObject.h"

class cutscene6Script : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> car_dummy;
    eng::Ref<eng::GameObject> robo_animated;

    void Start() override;

  private:
    eng::Routine Sequence();
};
