// What the command line asked for; shared by the headless runner and the windowed front.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    double dt = 1.0 / 60.0;  // headless fixed frame time
    uint64_t seed = 0;
    bool seedSet = false;
    std::string dataDir;          // empty: $XDG_DATA_HOME/mechshift or ~/.local/share/mechshift
    std::optional<double> until;  // seconds of real (unscaled) time, then quit
    std::string scriptFile;
    std::string traceFile;
    std::optional<int> level;  // quick start into a level
    std::optional<int> robot;
    // Windowed front.
    bool fullscreen = false;
    bool windowModeSet = false;  // --fullscreen or --windowed given (else the stored option)
    int width = 1280;
    int height = 720;
    bool sizeSet = false;        // --size given (else the stored option)
    int graphics = -1;           // --graphics: 0 low, 1 medium, 2 high for this run; -1 the stored option
    bool gles = false;           // --gles: an OpenGL ES 3.0 context for this run (else the stored option)
    std::string screenshotFile;  // --screenshot FILE --at SECONDS: write one and exit
    double screenshotAt = 0.0;
    bool demo = false;  // the built-in demo (no display)
    // The player bot: plays the level itself (--autoplay), at a skill ("novice", "average",
    // "expert"; "idle" confirms the dialogs and does nothing else).
    bool autoplay = false;
    bool tutorial = false;  // --level tutorial: start straight into the guided tutorial
    std::string skill = "expert";
    // --balance: every level at every skill over `seeds` seeds, in parallel processes.
    bool balance = false;
    int seeds = 10;
    std::string levels;  // "0-11,14": the levels --balance plays (all when empty)
    int jobs = 0;        // processes at once (0: one per core)
};

}  // namespace app
