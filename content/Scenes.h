// What the content layer offers the executable: its scenes, the quick start into a level, and the
// script the headless demo plays.
#pragma once

#include <string>

namespace content {

// Registers every authored scene with eng::SceneManager. Called once, before the first scene loads.
void RegisterScenes();

// Throws a DataError naming the first label a script, a data file or a driver means to press
// (eng::NamedLabels) that no button of this run was given. Runs once the game's scene is built.
void CheckNamedButtons();

// Starts straight into `level` (0-based) with `robot` instead of the splash screen. Returns an empty
// string once the level's scene is loaded or requested, else one line saying why not; a broken
// levels.json throws its DataError.
std::string QuickStart(int level, int robot);
// Starts straight into the guided tutorial, as its TUTORIAL buttons do; empty once requested.
std::string QuickStartTutorial();

// The timed input script (docs/script-format.md) the headless demo plays; empty when there is none.
std::string DemoScript();

}  // namespace content
