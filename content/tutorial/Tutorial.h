// The tutorial's content: its data file, the front end's offer dialog, and the HUD's crosshair.
#pragma once

#include <string>
#include <vector>

#include "content/Data.h"
#include "content/gameplay/LevelData.h"
#include "engine/core/GameObject.h"

class Crosshair;
class TutorialOffer;

namespace content {

// content/data/tutorial.json.
struct TutorialData {
    std::vector<std::string> texts;
    float fadeAmount = 0.1f;
    float fadeDelay = 0.1f;
    ScenePoint start;
    eng::Vec3 firstPoint{0.f};
    eng::Vec3 finalPoint{0.f};
};
TutorialData ReadTutorialData(const DataFile& file);

// The newcomer's offer on level selection, a dialog under `canvas`, handled by a TutorialOffer on
// `screenRoot`.
TutorialOffer* BuildTutorialOffer(eng::GameObject* screenRoot, eng::GameObject* canvas);

// A small crosshair at the centre of the screen, shown with the robot's controls; the caller gives
// it the guns whose aim it shows.
Crosshair* AddCrosshair(eng::GameObject* robotControls);

}  // namespace content
