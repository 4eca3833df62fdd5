// The executable's command line: flags into AppOptions. A bad flag or value yields exit status 2 and
// one line naming the flag and the reason.
#pragma once

#include <string>

#include "app/AppOptions.h"

namespace app {

inline constexpr const char* kVersionLine = "mechshift 0.1.0";

// What each exit status means, as --help and the README tell it.
inline constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0  the run ended: quit, the time limit, --help or --version\n"
    "  1  the game could not run: its data files missing, no window or GL context, no demo profile,\n"
    "     a scene that failed to build\n"
    "  2  bad input: a flag or its value, a script, a data file, a trace file that cannot be written,\n"
    "     a data directory another instance holds or a store that cannot be opened\n"
    "  3  the --screenshot picture could not be written\n";

struct CommandLine {
    AppOptions options;
    // -1: go on and run. Otherwise exit now with this status after printing `output`
    // (help and version text to stdout with 0, the one-line error to stderr with 2).
    int exitCode = -1;
    std::string output;
    bool run() const { return exitCode < 0; }
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// A window can be opened: $DISPLAY or $WAYLAND_DISPLAY is set and not empty.
bool DisplayAvailable();

}  // namespace app
