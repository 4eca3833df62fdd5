// The game played headless through a player's own inputs, for the driven level tests: a run in a
// directory of this process's own with its trace kept as it is written, the HUD's buttons by label,
// and frames run until something holds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/headless/Script.h"
#include "app/headless/Session.h"
#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/state/GameConstants.h"
#include "sdk/AdMediation.h"

namespace driven {

namespace fs = std::filesystem;

// Everything a run leaves behind in the process: engine, input, the ad command, the ad stand-in and
// the game's constants, as a fresh launch finds them.
inline void ResetGame() {
    eng::Engine::ResetForTests();
    eng::Input::Reset();
    eng::Commands::Unregister("ad");
    sdk::AdMediation::ResetForTests();
    GameConstants::ResetForTests();
}

// An empty directory NAME-PID under the test temp directory: other checkouts on this machine run the
// same tests at the same time, and a data directory has one owner.
inline fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::path(testing::TempDir()) / (name + "-" + std::to_string(static_cast<long>(getpid())));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Headless options for a run in `dir` with its own data directory and trace file and a fixed seed;
// it opens on `level`, or on the front end as a first launch does when there is none.
inline app::AppOptions Options(const fs::path& dir, uint64_t seed, std::optional<int> level = std::nullopt) {
    app::AppOptions o;
    o.headless = true;
    o.seed = seed;
    o.seedSet = true;
    o.dataDir = (dir / "data").string();
    o.level = level;
    o.traceFile = (dir / "run.jsonl").string();
    return o;
}

inline void Frame() {
    eng::Engine::Frame(1.0 / 60.0);
}

// The active, pressable button with that label or name, or null.
inline eng::Button* Button(const std::string& label) {
    std::string why;
    eng::Button* b = app::FindScriptButton(label, why);
    return b && b->IsInteractable() ? b : nullptr;
}

// Runs frames until `done` holds or `seconds` of real time have passed; true when it held.
inline bool Until(double seconds, const std::function<bool()>& done) {
    const double end = eng::Time::unscaledTimeD() + seconds;
    while (eng::Time::unscaledTimeD() < end) {
        if (done()) return true;
        Frame();
    }
    return done();
}

// Taps a button as soon as it is up and pressable, as a finger or a bound key would; false when it
// never came.
inline bool Tap(const std::string& label, double within = 20.0) {
    return Until(within, [&] {
        if (eng::Button* b = Button(label)) return b->Click();
        return false;
    });
}

// One headless session: Start begins it in a fresh directory, the trace's lines gather in `lines`,
// End closes it (the trace file is complete from then on); the game is reset and the directory goes
// when the run does.
class Run {
  public:
    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() {
        End();
        ResetGame();
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Resets the game, makes the directory NAME-PID and begins; false with `error` set when the
    // session would not begin. `options` has its directories and trace file set from the directory.
    // `dt` is the frame time the run is meant to be played at (options.dt).
    bool Start(const std::string& name, uint64_t seed, std::optional<int> level, std::string& error,
               double dt = 1.0 / 60.0) {
        ResetGame();
        dir = FreshDir(name);
        options = Options(dir, seed, level);
        options.dt = dt;
        sink_ = eng::Trace::AddSink([this](const eng::Trace::Json& j) { lines.push_back(j.dump()); });
        started_ = true;
        return session.Begin(options, error) == 0;
    }
    void End() {
        if (!started_) return;
        started_ = false;
        session.End();
        eng::Trace::RemoveSink(sink_);
    }

    // How many trace lines so far contain `what`.
    int Count(const std::string& what) const {
        int n = 0;
        for (const std::string& line : lines)
            if (line.find(what) != std::string::npos) ++n;
        return n;
    }

    fs::path dir;
    app::AppOptions options;
    app::Session session;
    std::vector<std::string> lines;

  private:
    int sink_ = 0;
    bool started_ = false;
};

}  // namespace driven
