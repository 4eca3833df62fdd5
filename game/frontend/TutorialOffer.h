// The tutorial from the front end: offered once to a newcomer when level selection first comes up
// (nothing played yet, never offered or finished before), and started from the TUTORIAL buttons.
#pragma once

#include "engine/core/GameObject.h"

class TutorialOffer : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> offerDialogue;

    void Awake() override;

    void PlayTutorialClicked();
    void NotNowClicked();

    // Whether a player with this store should be offered the tutorial.
    static bool ShouldOffer();
    // Reloads "GamePlay" into the tutorial.
    static void LaunchTutorial();
};
