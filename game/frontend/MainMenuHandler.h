// The main menu screen: Play into level selection, the settings and about-us overlays, the rate-us
// prompt every third visit, the back key's exit dialog, and the daily award when it is due.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class DailyRewardManager;

class MainMenuHandler : public eng::Behaviour {
  public:
    // An exit request made less than 1 s ago is pending.
    bool once = false;
    eng::Ref<eng::GameObject> aboutUsDialogue;
    eng::Ref<eng::GameObject> settingsDialogue;
    eng::Ref<eng::GameObject> levelSelection;
    eng::Ref<eng::GameObject> rateUsDialogue;
    eng::Ref<eng::GameObject> dummyEnvironment;
    // The daily-award panel, opened when the reward clock has reached its claim point.
    eng::Ref<eng::GameObject> dailyAwardDialogue;
    eng::Ref<DailyRewardManager> dailyReward;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void PlayButtonClicked();
    void SettingsClicked();
    void AboutUsClicked();
    // Replays the guided tutorial.
    void TutorialClicked();
    void ShowRateUsDialogue();
    eng::Routine EnableExitAd();

  private:
    eng::Subscriptions subscriptions_;
};
