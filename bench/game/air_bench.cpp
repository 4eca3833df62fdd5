// A frame of the air fight on level 8, with enemy jets up, the flying car's guns firing and homing
// missiles in flight, and the level-3 frame, each against an empty frame measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/game/LevelRun.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/state/GameConstants.h"
#include "kits/flight/DamageManager.h"

namespace {

using namespace bench;

// Microseconds of one frame of an empty scene: the yardstick every figure here is divided by.
double EmptyFrameMicros() {
    static const double us = [] {
        FreshProcess();
        eng::SceneManager::Register("Empty", [](eng::Scene&) {});
        eng::SceneManager::LoadNow("Empty");
        for (int i = 0; i < 200; ++i) eng::Engine::Frame(kDt);
        const int n = 5000;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) eng::Engine::Frame(kDt);
        auto t1 = std::chrono::steady_clock::now();
        eng::Engine::ResetForTests();
        return std::chrono::duration<double, std::micro>(t1 - t0).count() / n;
    }();
    return us;
}

// Microseconds of one bare physics step (0.02 s) of the world as it stands now.
double PhysicsStepMicros() {
    const int n = 200;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) eng::PhysicsWorld::Instance().Step(0.02f);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
}

// The frame's cost against an empty frame and against a bare physics step of the same world (taken
// after the measured frames, so it does not disturb them).
void Report(benchmark::State& state, double micros) {
    const double step = PhysicsStepMicros();
    state.counters["frame_us"] = micros;
    state.counters["physics_us"] = step;
    state.counters["x_physics"] = micros / step;
    state.counters["empty_us"] = EmptyFrameMicros();
    state.counters["x_empty"] = micros / EmptyFrameMicros();
}

// Launches a missile from the player's craft at the aim marker, as the launcher does.
void LaunchMissile(eng::GameObject* templ, eng::GameObject* from) {
    eng::Vec3 at = from->transform().position() + from->transform().forward() * 6.f;
    eng::Instantiate(templ, at, templ->transform().rotation())->SetActive(true);
}

void BM_AirFightFrame(benchmark::State& state) {
    EmptyFrameMicros();
    FreshProcess();
    StartLevel(8);
    RunUntil(10.5);
    if (eng::Button* ok = Find("ObjectiveDialogueHandler.OkButtonClicked")) ok->Click();
    RunUntil(12.5);
    if (eng::Button* up = Find("GpUiManager.FlyingCarPressed")) up->Click();
    RunUntil(16.5);
    eng::GameObject* car = eng::GameObject::FindWithTag("Player");
    // The car must outlive the run: the figure is of a fight, not of a fail dialog.
    if (car)
        if (auto* armour = car->GetComponent<kits::DamageManager>()) armour->HP = 1e9f;
    if (eng::Button* fire = Find("FlightGun.Fire")) fire->PointerDown();
    eng::Input::SetAxis("PlaneVertical", -0.2f);
    RunUntil(22.0);
    eng::Input::SetAxis("PlaneVertical", 0.03f);
    eng::Input::SetAxis("PlaneHorizontal", 0.35f);
    RunUntil(30.0);
    eng::GameObject* missile = eng::GameObject::Find("HomingMissile", true);

    int frame = 0;
    double total = 0.0;
    size_t frames = 0, jets = 0, missiles = 0;
    for (auto _ : state) {
        if (missile && car && ++frame % 20 == 0 &&
            eng::GameObject::FindGameObjectsWithTag("Rocket").size() < 4)
            LaunchMissile(missile, car);
        auto t0 = std::chrono::steady_clock::now();
        eng::Engine::Frame(kDt);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
        jets += eng::GameObject::FindGameObjectsWithTag("Enemy").size();
        missiles += eng::GameObject::FindGameObjectsWithTag("Rocket").size();
    }
    if (!StillPlaying(state)) return;
    Report(state, total / static_cast<double>(frames));
    state.counters["jets_up"] = static_cast<double>(jets) / static_cast<double>(frames);
    state.counters["missiles_up"] = static_cast<double>(missiles) / static_cast<double>(frames);
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_AirFightFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_LevelThreeFrame(benchmark::State& state) {
    EmptyFrameMicros();
    FreshProcess();
    StartLevel(3);
    RunUntil(10.2);
    if (eng::Button* ok = Find("ObjectiveDialogueHandler.OkButtonClicked")) ok->Click();
    RunUntil(12.5);
    double total = 0.0;
    size_t frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        eng::Engine::Frame(kDt);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    if (!StillPlaying(state)) return;
    Report(state, total / static_cast<double>(frames));
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_LevelThreeFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
