// The daily-award panel: its claim button adds the day's coins and closes it; its opening animation
// calls the stamp and scroll sounds.
#pragma once

#include "engine/core/GameObject.h"

class DailyAwardHandler : public eng::Behaviour {
  public:
    static constexpr int AwardCoins = 50;

    void ClaimAwardClicked();
    void playStampSound();
    void playScrollSound();
};
