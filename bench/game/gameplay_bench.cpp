// A running level, a mission level and a reload of "GamePlay", on the real scene; level 3's frame
// with the city's traffic and pedestrians, without them, and with 10, 50 and 200 cars on the same
// loops.
#include <benchmark/benchmark.h>

#include "bench/game/LevelRun.h"
#include "content/Scenes.h"
#include "content/city/Traffic.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/state/GameConstants.h"

namespace {

using namespace bench;

// One frame of level 3 once its set-up has run: criminals out, objective confirmed, controls up.
void BM_RunningLevelFrame(benchmark::State& state) {
    FreshProcess();
    StartLevel(3);
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_RunningLevelFrame)->Unit(benchmark::kMicrosecond);

// One frame of a mission level from its opening on: the handler's scene with its cut-scene camera,
// cars and people on their paths, fire and smoke, then the playable objects it leaves.
void BM_MissionFrame(benchmark::State& state) {
    FreshProcess();
    StartLevel(static_cast<int>(state.range(0)));
    RunUntil(6.0);
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_MissionFrame)->Arg(1)->Arg(7)->Arg(11)->Unit(benchmark::kMicrosecond);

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
    }
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    state.counters["cars"] = cars < 0 ? traffic->childCount() : cars;
    state.counters["people"] = cars < 0 ? people->childCount() : 0;
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_Level3TrafficFrame)->Arg(0)->Arg(-1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
