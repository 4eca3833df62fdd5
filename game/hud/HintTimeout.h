// Puts a hint panel away by itself once it has been read: a hint left up would cover the view for
// the rest of the level. A tap still closes it sooner.
#pragma once

#include "engine/core/GameObject.h"

class HintTimeout : public eng::Behaviour {
  public:
    float seconds = 12.f;  // of game time, so a paused level keeps its hint

    void OnEnable() override;

  private:
    eng::Routine HideLater();
};
