// The way to the goal on a running level: the goal guide's frame (choosing the goal, projecting it,
// moving the marker) alone and with the robot's follow camera and its cast towards the player, on
// --level 3 (the heist, on foot), as the other level benchmarks run it. Each is reported beside one
// whole frame of the same level measured in the same run ("frame_us").
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "bench/game/LevelRun.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/hud/GoalGuide.h"
#include "kits/car/CarCamera.h"
#include "kits/hero/OrbitCamera.h"

namespace {

using namespace bench;

// A level running with its objective confirmed and the marker up.
GoalGuide* Running(int level) {
    FreshProcess();
    StartLevel(level);
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(16.0);
    return GoalGuide::instance.get();
}

// Microseconds of one whole frame of the level as it stands, the baseline.
double FrameMicros(int n = 120) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) eng::Engine::Frame(kDt);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
}

// One frame of the drawn view's follow camera: the robot's orbit moves in Update, the car's chase
// camera in LateUpdate.
std::function<void()> FollowCamera() {
    eng::Camera* view = eng::Camera::Top();
    if (!view) return nullptr;
    if (auto* orbit = view->GetComponent<kits::OrbitCamera>()) return [orbit] { orbit->Update(); };
    if (auto* chase = view->GetComponent<kits::CarCamera>()) return [chase] { chase->LateUpdate(); };
    return nullptr;
}

void BM_GoalMarker(benchmark::State& state) {
    GoalGuide* guide = Running(static_cast<int>(state.range(0)));
    if (!guide) {
        state.SkipWithError("no goal guide");
        return;
    }
    for (auto _ : state) guide->LateUpdate();
    if (!StillPlaying(state)) return;
    state.counters["shown"] = guide->shown() ? 1 : 0;
    const double us = FrameMicros();
    state.counters["frame_us"] = us;
}
BENCHMARK(BM_GoalMarker)->Arg(3)->Unit(benchmark::kMicrosecond);

// The marker together with the follow camera's cast, as one frame runs both.
void BM_GoalMarkerAndCameraCast(benchmark::State& state) {
    GoalGuide* guide = Running(static_cast<int>(state.range(0)));
    std::function<void()> camera = FollowCamera();
    if (!guide || !camera) {
        state.SkipWithError("no goal guide or follow camera");
        return;
    }
    for (auto _ : state) {
        camera();
        guide->LateUpdate();
    }
    if (!StillPlaying(state)) return;
    state.counters["frame_us"] = FrameMicros();
}
BENCHMARK(BM_GoalMarkerAndCameraCast)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
