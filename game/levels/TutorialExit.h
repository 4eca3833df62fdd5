// The way out of the tutorial: a chime at each walk point, the completion panel when the tutorial
// reports its end (remembered in "TutorialFinished"), and the return to level selection, on from
// the panel or skipped at any time. It never touches the player's progress.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class TutorialExit : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> donePanel;   // shown at the end, with the continue button
    eng::Ref<eng::GameObject> skipButton;  // hidden once the tutorial is over
    eng::Ref<eng::GameObject> controls;    // the HUD's robot controls, put away under the panel

    void OnEnable() override;
    void OnDisable() override;

    void ContinueClicked();
    void SkipClicked();
    void ShowDone();

  private:
    void BackToLevelSelection();
    eng::Subscriptions subscriptions_;
    bool leaving_ = false;
};
