// The trace's row of the player (kind "player"): once a game second and at each change of mode, what
// the player has, where it is and faces, where the view looks from and how far, its armour and where
// the on-screen guide points. Bug reports and the level tests read it.
#pragma once

#include "engine/core/GameObject.h"
#include "game/hud/GoalGuide.h"

class PlayerTrace : public eng::Behaviour {
  public:
    eng::Ref<GoalGuide> guide;
    float every = 1.f;  // seconds of game time between rows

    void OnEnable() override;
    void LateUpdate() override;

    // Writes one row now.
    void Write();

  private:
    float sinceLast_ = 0.f;
    bool written_ = false;
    GoalGuide::Mode lastMode_ = GoalGuide::Mode::Robot;
    float craftFull_ = 0.f;
};
