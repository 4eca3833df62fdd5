// The headless run: the game's frame loop with a fixed frame time and no window, fed by a script,
// written to a trace, ended by --until or a quit, with a one-line summary at the end.
#pragma once

#include <iosfwd>
#include <string>

#include "app/AppOptions.h"

namespace app {

// Returns the exit status: 0 after a normal end, 2 after a bad script, trace file, store or quick
// start (one line on `err`), 1 when a scene fails to build.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

// A --demo run without --data-dir plays on a fresh temporary profile (said on `out`); false with
// `error` set when none can be made.
bool UseFreshDemoProfile(AppOptions& options, std::ostream& out, std::string& error);

}  // namespace app
