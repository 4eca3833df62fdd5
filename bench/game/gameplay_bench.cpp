// A running level, a mission level and a reload of "GamePlay", on the real scene; level 3's frame
// with the city's traffic and pedestrians, without them, and with 10, 50 and 200 cars on the same
// loops.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "bench/game/LevelRun.h"
#include "content/Scenes.h"
#include "content/city/Traffic.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/levels/TrafficLod.h"
#include "game/state/GameConstants.h"

namespace {

using namespace bench;

// One frame of level 3 once its set-up has run: criminals out, objective confirmed, controls up, the
// game running at full speed (the counters say the time scale held at 1 and how much game time each
// frame ran). "frame_us" and "frame_cpu_us" are the frame's wall and CPU time; "bullet_us" is the
// time Bullet's own step took inside those frames, from the physics world's counter, and
// "bullet_share" its part of the frame; "x_realtime" is how much faster than real time a headless
// run of this level goes.
void BM_RunningLevelFrame(benchmark::State& state) {
    FreshProcess();
    StartLevel(3);
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    const double gameStart = eng::Time::timeD();
    double slowest = 1.0;
    size_t frames = 0;
    const double bullet0 = BulletMicrosSoFar();
    const double wall0 = WallMicros(), cpu0 = CpuMicros();
    for (auto _ : state) {
        eng::Engine::Frame(kDt);
        slowest = std::min(slowest, static_cast<double>(eng::Time::timeScale()));
        ++frames;
    }
    const double n = static_cast<double>(frames);
    const double us = (WallMicros() - wall0) / n;
    const double cpu = (CpuMicros() - cpu0) / n;
    const double bullet = (BulletMicrosSoFar() - bullet0) / n;
    if (!StillPlaying(state)) return;
    state.counters["frame_us"] = us;
    state.counters["frame_cpu_us"] = cpu;
    state.counters["bullet_us"] = bullet;
    state.counters["bullet_share"] = bullet / us;
    state.counters["x_realtime"] = kDt * 1e6 / us;
    state.counters["x_realtime_cpu"] = kDt * 1e6 / cpu;
    state.counters["time_scale_min"] = slowest;
    state.counters["game_s_per_frame"] = (eng::Time::timeD() - gameStart) / n;
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_RunningLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Level 3's running frame with range(0) more armed criminals spread in a grid 4 m apart, out of the
// player's sight, with the player up (range(1) = 1) or gone (0: nobody to fight, every criminal
// keeps looking). Compare "frame_us" across the sizes: it should grow in step with the crowd.
void BM_EnemyCrowdFrame(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    const bool target = state.range(1) != 0;
    FreshProcess();
    StartLevel(3);
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    eng::GameObject* player = eng::GameObject::FindWithTag("Player");
    eng::GameObject* criminal = eng::GameObject::FindWithTag("Enemy");
    if (!player || !criminal) {
        state.SkipWithError("level 3 has no player or no criminal");
        return;
    }
    const eng::Vec3 home = player->transform().position();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(crowd))));
    for (int i = 0; i < crowd; ++i) {
        const eng::Vec3 at =
            home + eng::Vec3(60.f + 4.f * static_cast<float>(i % side), 0.f,
                             -2.f * static_cast<float>(side) + 4.f * static_cast<float>(i / side));
        eng::Instantiate(criminal, at, criminal->transform().rotation())->SetActive(true);
    }
    if (!target) player->SetActive(false);
    for (int i = 0; i < 30; ++i) eng::Engine::Frame(kDt);
    for (auto _ : state) eng::Engine::Frame(kDt);
    if (!StillPlaying(state)) return;
    state.counters["enemies"] = static_cast<double>(eng::GameObject::FindGameObjectsWithTag("Enemy").size());
    state.counters["time_scale"] = eng::Time::timeScale();
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_EnemyCrowdFrame)
    ->ArgNames({"crowd", "target"})
    ->ArgsProduct({{10, 50, 200, 1000}, {1, 0}})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// One frame of a mission level from its opening on: the handler's scene with its cut-scene camera,
// cars and people on their paths, fire and smoke, then the playable objects it leaves.
void BM_MissionFrame(benchmark::State& state) {
    FreshProcess();
    StartLevel(static_cast<int>(state.range(0)));
    RunUntil(6.0);
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    StillPlaying(state);
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_MissionFrame)->Arg(1)->Arg(7)->Arg(11)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Tearing "GamePlay" down and building it again, as restart does.
void BM_GamePlayReload(benchmark::State& state) {
    FreshProcess();
    StartLevel(3);
    for (auto _ : state) {
        GameConstants::PlayLevel = true;
        eng::SceneManager::LoadNow("GamePlay");
    }
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_GamePlayReload)->Unit(benchmark::kMillisecond);

// Level 3's frame after its set-up. range(0): -1 the authored traffic and pedestrians as the level
// has them; 0 neither; N > 0 no pedestrians and N cars spread over all the loops. Compare the
// times with the 0 run of the same invocation.
void BM_Level3TrafficFrame(benchmark::State& state) {
    FreshProcess();
    StartLevel(3);
    eng::GameObject* traffic = eng::GameObject::FindPath("Environment/Traffic");
    eng::GameObject* people = eng::GameObject::FindPath("NPCManager/Pedestrians");
    int cars = static_cast<int>(state.range(0));
    if (cars >= 0) {
        traffic->SetActive(false);
        people->SetActive(false);
    }
    if (cars > 0) {
        content::TrafficPlan plan = content::LoadTrafficPlan();
        int perLoop = (cars + static_cast<int>(plan.loops.size()) - 1) / static_cast<int>(plan.loops.size());
        eng::GameObject* dense =
            eng::GameObject::Create("DenseTraffic", eng::GameObject::FindPath("Environment"));
        content::AddTraffic(dense, plan, {}, perLoop, cars);
        dense->AddComponent<TrafficLod>()->Adopt(dense);
    }
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    if (!StillPlaying(state)) return;
    state.counters["cars"] = cars < 0 ? traffic->childCount() : cars;
    if (auto* lod = (cars > 0 ? eng::GameObject::FindPath("Environment/DenseTraffic") : traffic)
                        ->GetComponent<TrafficLod>())
        state.counters["cars_in_step"] = lod->carsInStep();
    state.counters["people"] = cars < 0 ? people->childCount() : 0;
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_Level3TrafficFrame)
    ->Arg(0)
    ->Arg(-1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// What a car beyond the radius costs a frame: level 3 without its own traffic and pedestrians, with
// range(0) cars on the loops, every one of them out of the physics step (the radius is shrunk to
// nothing), against the same frames with those cars switched off, in turns within one run (the
// frames just after a switch left out).
// "per_car_us" and "per_car_cpu_us" are the difference over the cars, wall and CPU.
void BM_FarTrafficFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    FreshProcess();
    StartLevel(3);
    eng::GameObject::FindPath("Environment/Traffic")->SetActive(false);
    eng::GameObject::FindPath("NPCManager/Pedestrians")->SetActive(false);
    content::TrafficPlan plan = content::LoadTrafficPlan();
    int perLoop = (cars + static_cast<int>(plan.loops.size()) - 1) / static_cast<int>(plan.loops.size());
    eng::GameObject* far = eng::GameObject::Create("FarTraffic", eng::GameObject::FindPath("Environment"));
    content::AddTraffic(far, plan, {}, perLoop, cars);
    auto* lod = far->AddComponent<TrafficLod>();
    lod->Adopt(far);
    lod->radius = lod->nearRadius = lod->leaveMargin = 0.f;
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    double wall[2] = {0, 0}, cpu[2] = {0, 0};
    size_t frames[2] = {0, 0};
    size_t i = 0;
    for (auto _ : state) {
        const int on = (i++ / 100) % 2;  // 100 frames with the cars, 100 without
        if (i % 100 == 1) far->SetActive(on == 1);
        const double w0 = WallMicros(), c0 = CpuMicros();
        eng::Engine::Frame(kDt);
        if (i % 100 <= 10) continue;  // switching 200 cars on or off is not what is measured
        wall[on] += WallMicros() - w0;
        cpu[on] += CpuMicros() - c0;
        ++frames[on];
    }
    if (!StillPlaying(state)) return;
    auto mean = [&](const double* v, int k) {
        return v[k] / static_cast<double>(std::max<size_t>(frames[k], 1));
    };
    state.counters["cars"] = cars;
    state.counters["cars_in_step"] = lod->carsInStep();
    state.counters["frame_us"] = mean(wall, 1);
    state.counters["frame_cpu_us"] = mean(cpu, 1);
    state.counters["without_us"] = mean(wall, 0);
    state.counters["per_car_us"] = (mean(wall, 1) - mean(wall, 0)) / cars;
    state.counters["per_car_cpu_us"] = (mean(cpu, 1) - mean(cpu, 0)) / cars;
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_FarTrafficFrame)->Arg(200)->Iterations(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
