// Keeps the menu backdrop's showcase going: each cycle it brings out a fresh copy of every stage (an
// inactive object carrying a one-shot sequencer) at the stage's time, and clears the copies away when
// the cycle ends, so the sequencers, which play once per activation, play again every cycle.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

class MenuShowcaseLoop : public eng::Behaviour {
  public:
    struct Stage {
        eng::Ref<eng::GameObject> stage;  // the inactive original; copies go beside it
        float at = 0.f;                   // seconds into the cycle
    };
    std::vector<Stage> stages;  // in the order of `at`
    float firstCycleAt = 0.f;   // seconds after the backdrop comes up, leaving room for its opening
    float cycleLength = 20.f;
    // The flight ends banked; its wings are levelled this far into the cycle (after the last stage
    // has come out), as the menu does after its opening.
    eng::Ref<eng::GameObject> flyingcar;
    float levelWingsAt = 0.f;

    void OnEnable() override;
    void OnDisable() override;

  private:
    eng::Routine Cycles();
    void ClearCopies();
    std::vector<eng::Ref<eng::GameObject>> copies_;
};
