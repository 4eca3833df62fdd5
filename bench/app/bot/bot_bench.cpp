// The player bot's own cost while it plays level 3 (the police-station raid): what its looking,
// deciding and path queries take a frame, beside the frame of the game it plays, both timed in this
// run; and the navigation mesh: making it from the level's colliders, and one way across the city.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/bot/Autoplay.h"
#include "app/bot/NavMesh.h"
#include "bench/game/LevelRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

using namespace bench;

double CpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Frames of level 3 with the expert bot fighting the robbers, from its first control on (its mesh
// made first, so a frame pays only for looking and deciding). "bot_us" is the median of the bot's
// share of a frame (wall), "bot_cpu_us" its mean CPU time, "frame_us" the median game frame
// beside it, and "x_frame" the bot over the frame.
void BM_BotFrameOnLevelThree(benchmark::State& state) {
    FreshProcess();
    StartLevel(3);
    bot::Autoplay player(bot::Skill::Expert, 1);
    // The opening, the objective, the controls and the first moments of the fight.
    while (eng::Time::timeD() < 14.0) {
        player.BeforeFrame();
        eng::Engine::Frame(kDt);
    }
    std::vector<double> botWall, frameWall;
    double cpu = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuMicros();
        player.BeforeFrame();
        const double c1 = CpuMicros();
        const auto t1 = std::chrono::steady_clock::now();
        eng::Engine::Frame(kDt);
        const auto t2 = std::chrono::steady_clock::now();
        cpu += c1 - c0;
        botWall.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        frameWall.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    if (!StillPlaying(state)) return;
    const double bot = Median(botWall), frame = Median(frameWall);
    state.counters["bot_us"] = bot;
    state.counters["bot_mean_us"] = [&] {
        double s = 0.0;
        for (double v : botWall) s += v;
        return s / static_cast<double>(botWall.size());
    }();
    state.counters["bot_cpu_us"] = cpu / static_cast<double>(botWall.size());
    state.counters["frame_us"] = frame;
    state.counters["x_frame"] = bot / frame;
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_BotFrameOnLevelThree)->Unit(benchmark::kMicrosecond)->Iterations(240);

// Making level 3's mesh from its colliders (no cache), then one way from the car's start in the
// south to the hospital's door in the north-east.
void BM_NavMeshBuildAndQuery(benchmark::State& state) {
    FreshProcess();
    StartLevel(3);
    while (eng::Time::timeD() < 6.0) eng::Engine::Frame(kDt);
    bot::NavMesh nav;
    double buildMs = 0.0;
    for (int i = 0; i < 3; ++i) {
        nav.Build();
        buildMs += nav.buildSeconds() * 1e3 / 3.0;
    }
    size_t corners = 0;
    for (auto _ : state) {
        auto path = nav.FindPath({0.f, 0.f, -108.f}, {92.f, 0.15f, 49.f});
        corners = path.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["build_ms"] = buildMs;
    state.counters["corners"] = static_cast<double>(corners);
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_NavMeshBuildAndQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
