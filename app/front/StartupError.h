// What a player started from a desktop menu sees when the game cannot start (a store it cannot
// write, a data directory another instance holds): the reason on screen and in the log file, not
// only on a terminal nobody looks at.
#pragma once

#include <string>

#include "app/AppOptions.h"

namespace front {

// Writes `reason` (one line) to the log file and shows it in the game's window with a QUIT button
// (Enter, Escape, Space or the pad's A or Start close it too) until the player closes it. A
// --screenshot run takes its picture of that screen. When no window can be opened it falls back to
// the desktop's message box.
void ReportStartupError(const app::AppOptions& options, const std::string& reason);

}  // namespace front
