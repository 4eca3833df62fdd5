// The way out of the tutorial: a chime at each walk point, the completion panel when the tutorial
// reports its end (remembered in "TutorialFinished"), and the return to level selection, on from
// the panel or skipped at any time. It never touches the player's progress.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class TutorialExit : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> donePanel;   // shown at the end, with the continue button
    eng::Ref<eng::GameObject> skipButton;  // hidden once the tutorial is over
    eng::Ref<eng::GameObject> controls;    // the HUD's robot controls, put away under the panel
    // HUD controls the tutorial does not teach (the car's conversion buttons, which the hub reveals
    // 12 s in): kept off while the tutorial runs, so its walk points are reached as the robot.
    std::vector<eng::Ref<eng::GameObject>> keptAway;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void ContinueClicked();
    void SkipClicked();
    void ShowDone();

  private:
    void BackToLevelSelection();
    eng::Subscriptions subscriptions_;
    bool leaving_ = false;
};
