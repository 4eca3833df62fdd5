// Level selection: one card per story level under `levelCards` (locked ones show a lock and a
// watch-video button that unlocks every level up to them), the robot-battle contracts page, and the
// hand-over of the chosen level to robot selection.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class LevelSelectionScript : public eng::Behaviour {
  public:
    int levelNo = 0;
    // Child i is the card of level i: its child 0 the lock overlay, child 1 the watch-video button.
    eng::Ref<eng::GameObject> levelCards;
    eng::Ref<eng::GameObject> simpleLevels;
    eng::Ref<eng::GameObject> robotSelection;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void LevelCardClicked(int levelNumber);
    void watchVideoToPlay(int levelNumber);
    void RewardedVideoComplete();
    void unlockLevels();
    void LockClicked();
    void ContractsButtonUp();
    void ContractsButtonDown();
    void BackToSimpleLevelsPressed();
    void backButtonPressed();
    // Replays the guided tutorial.
    void TutorialClicked();

  private:
    eng::Subscriptions subscriptions_;
};
