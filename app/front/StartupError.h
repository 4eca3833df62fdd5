// What a windowed start does when the game cannot begin (another Mechshift holds the data folder, the
// folder cannot be written): the reason goes to stderr as one line, as it always did, and into a small
// window of its own, since a game started from a desktop menu has nobody reading its stderr.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "app/AppOptions.h"

namespace front {

// Shows a message window and waits until the player closes it; false when none could be shown. Tests
// put their own here.
using MessageBox = std::function<bool(const std::string& title, const std::string& text)>;
extern MessageBox showMessageBox;

// The text the window shows for a start that failed with `error`.
std::string StartupErrorText(const std::string& error);

// Writes the line to `err`, shows the window and returns `status`.
int ReportStartupError(const std::string& error, int status, std::ostream& err);

// The windowed game from start to quit: boots the session (a failure is reported as above, and the
// game that holds the folder is left alone), runs the window, ends the session. The exit status.
int StartWindowed(app::AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace front
