// Setting up a level of the real "GamePlay" scene for a benchmark: a fresh engine with consent
// given, the level started, frames run up to a game time, and the HUD's buttons found by label.
#pragma once

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <chrono>
#include <string>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/state/GameConstants.h"

namespace bench {

constexpr double kDt = 1.0 / 60.0;

inline void FreshProcess() {
    eng::Log::SetStderr(false);
    eng::Engine::ResetForTests();
    eng::Input::Reset();
    eng::PlayerPrefs::OpenInMemory();
    eng::PlayerPrefs::SetInt("ConsentAccepted", 1);
    eng::PlayerPrefs::SetInt("ConsentGiven", 1);
    GameConstants::ResetForTests();
    content::RegisterScenes();
}

inline void StartLevel(int level) {
    GameConstants::currentLevel = level;
    GameConstants::PlayLevel = true;
    eng::SceneManager::LoadNow("GamePlay");
}

// Runs frames until the game clock reaches `t` seconds.
inline void RunUntil(double t) {
    while (eng::Time::timeD() < t) eng::Engine::Frame(kDt);
}

// The active button with that label, or null.
inline eng::Button* Find(const std::string& label) {
    for (eng::Button* b : eng::Button::ActiveButtons())
        for (const std::string& l : b->Labels())
            if (l == label) return b;
    return nullptr;
}

inline void Press(const std::string& label) {
    if (eng::Button* b = Find(label)) b->Click();
}

// Microseconds of one bare Bullet step (0.02 s) of the world as it stands: Bullet's own work only,
// without the engine's syncing and callbacks. Taken after the measured frames, as it moves bodies.
inline double BulletStepMicros(int n = 300) {
    btDiscreteDynamicsWorld* world = eng::PhysicsWorld::Instance().bulletWorld();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) world->stepSimulation(0.02f, 0);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
}

// Wall and CPU time of this thread, in microseconds: on a loaded machine the wall time grows while
// the CPU time stays.
inline double WallMicros() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
inline double CpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// Bullet's own step inside the frames, from the physics world's counter: microseconds so far.
inline double BulletMicrosSoFar() {
    return eng::PhysicsWorld::Instance().bulletSeconds() * 1e6;
}

// A figure is of a level being played: one whose clock ran out or that was won or lost while the
// frames were measured says so instead of reporting the cheaper frames of its end dialog.
inline bool StillPlaying(benchmark::State& state) {
    if (!GameConstants::levelComplete && !GameConstants::levelFailed) return true;
    state.SkipWithError(GameConstants::levelComplete ? "the level was won during the measured frames"
                                                     : "the level was lost during the measured frames");
    return false;
}

// Fixed steps of 0.02 s that one frame of kDt runs on average at a time scale of 1.
constexpr double kStepsPerFrame = kDt / 0.02;

}  // namespace bench
