// The rate-us prompt: Rate opens the store page, Never stops the prompt for good, Not now closes it
// until its next turn.
#pragma once

#include "engine/core/GameObject.h"

class RateUsHandler : public eng::Behaviour {
  public:
    void RateUsClicked();
    void NotNowClicked();
    void NeverClicked();
};
