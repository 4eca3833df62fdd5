// The scene's entry: on every load of "GamePlay" it reads the navigation flags of GameConstants and
// brings up exactly one root (main menu, level selection or the gameplay set-up).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

class GameManager : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> mainMenu;
    std::vector<eng::Ref<eng::GameObject>> ssDetails;
    eng::Ref<eng::GameObject> levelHandler;
    eng::Ref<eng::GameObject> gpManager;
    eng::Ref<eng::GameObject> gpUiManager;
    eng::Ref<eng::GameObject> Environment;
    // Player set-ups by child index: 1 for the car levels, 4 for the robot levels.
    eng::Ref<eng::GameObject> character;
    eng::Ref<eng::GameObject> npcManager;
    eng::Ref<eng::GameObject> mainCam;
    eng::Ref<eng::GameObject> robotControls;
    eng::Ref<eng::GameObject> jetControls;
    eng::Ref<eng::GameObject> convertToJetButton;
    // The tutorial's own root (its guide, walk points and screens).
    eng::Ref<eng::GameObject> tutorial;

    // Root selection.
    void Awake() override;

    void SetLevelSelection();
    void SetMm();
    void SetGame();
    // The tutorial in the city: the player, camera, HUD and hub as a level has them, but no level
    // record, no pedestrians and no clock.
    void SetTutorial();
    // Reveals the robot's conversion button and controls once the opening cutscene is over.
    eng::Routine CutsceneControls();
};
