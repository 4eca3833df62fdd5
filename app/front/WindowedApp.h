// The windowed game: opens the SDL window, runs the engine's frame loop on the real clock, draws the
// scene and its canvases, feeds input and sound, and takes screenshots. Headless runs never link it.
#pragma once

#include "app/AppOptions.h"

namespace app {

// Call once the game is booted (store opened, scenes registered, the first scene loaded or requested).
// Plays --script as a headless run does. Returns the process exit status: 0 on a normal quit or a
// written --screenshot, 2 for a bad script (one line on stderr), 1 when the window
// or the GL context cannot be created, 3 when the screenshot cannot be written.
int RunWindowed(const AppOptions& options);

}  // namespace app
