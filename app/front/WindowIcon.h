// The game's icon on its window (the task switcher and the title bar show it), decoded from the
// 64 px picture built into the executable, so it shows even when the installed icons are missing.
#pragma once

struct SDL_Window;

namespace front {

// Returns false (and leaves the desktop's default icon) when the picture cannot be decoded.
bool SetWindowIcon(SDL_Window* window);

}  // namespace front
