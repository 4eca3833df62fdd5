// The one-time welcome-bonus panel: its claim button adds the bonus coins and closes it for good.
#pragma once

#include "engine/core/GameObject.h"

class welcomebonus : public eng::Behaviour {
  public:
    static constexpr int BonusCoins = 1000;

    void Onclaim();
};
