// What every run of the game does before its first frame and after its last, headless or windowed:
// seed the random generator, open the trace and the store, register the scenes, load the first one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {

// Name of the small scene the runner loads when the content has no "Splash" yet.
inline constexpr const char* kRunnerTestScene = "RunnerTest";

class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Returns 0 when the first scene is up. Else the exit status with `error` set to one line:
    // 2 for a trace file that cannot be opened, a store that cannot be opened or is held by another
    // instance, a refused quick start; 1 when the first scene fails to build.
    int Begin(const AppOptions& options, std::string& error);
    // OnApplicationQuit (unless a quit already ran it), scene teardown, store and trace closed.
    void End();

    uint64_t seed() const { return seed_; }
    // Every scene that came up since Begin, in order.
    const std::vector<std::string>& scenesLoaded() const { return scenes_; }

  private:
    uint64_t seed_ = 0;
    std::vector<std::string> scenes_;
    int sceneSink_ = 0;
    bool begun_ = false;
};

// Registers the built-in scene kRunnerTestScene: buttons "RunnerTest/Menu/Play" (logs "RunnerTest:
// play N") and "RunnerTest/Menu/Quit" (quits), and a routine that logs once a second; enough to drive
// the runner before the game's scenes exist.
void RegisterRunnerTestScene();

}  // namespace app
