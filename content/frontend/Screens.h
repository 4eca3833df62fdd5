// The front end's screens, one builder each; BuildFrontEnd puts them into "GamePlay" and wires them.
#pragma once

#include <vector>

#include "content/frontend/RobotData.h"
#include "content/frontend/Widgets.h"
#include "engine/core/Engine.h"

namespace eng {
class Slider;
}

class LevelSelectionScript;
class RobotSelectionHandler;

namespace content {

// The settings read from content/data/frontend.json.
struct FrontEndSettings {
    float alphaDecreaseAmount = 0.1f;
    std::string facebook, youtube, googlePlus, twitter, moreApps, privacyPolicy;
};
FrontEndSettings LoadFrontEndSettings();

// A full-screen black image that fades out as the screen it covers appears (LoadingHandler).
void AddLoadingFade(eng::GameObject* canvas, float alphaDecreaseAmount);

struct MainMenuParts {
    eng::GameObject* welcomeBonus = nullptr;
    eng::GameObject* rateUs = nullptr;
    eng::GameObject* settingsDialog = nullptr;
    eng::GameObject* aboutUs = nullptr;
    eng::GameObject* dailyAward = nullptr;
};
// The menu's canvas and its overlays under `root`; the button handlers are on `root`.
MainMenuParts BuildMainMenuScreens(eng::GameObject* root, const FrontEndSettings& settings);

// Level selection into `root` (the first object of ssDetails); returns its component.
LevelSelectionScript* BuildLevelSelection(eng::GameObject* root, const FrontEndSettings& settings);

// Robot selection into `root`; returns its component.
RobotSelectionHandler* BuildRobotSelection(eng::GameObject* root, const std::vector<RobotRecord>& robots);

// A settings slider 0..1 (the track takes the presses, the fill and the knob follow the value).
eng::Slider* VolumeSlider(eng::GameObject* parent, const std::string& name, const widgets::Box& box,
                          eng::Color color);

// The start-up scene "Splash".
void BuildSplash(eng::Scene& scene);

}  // namespace content
