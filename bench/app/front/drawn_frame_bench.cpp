// Drawn frames of the real game per GRAPHICS level, offscreen at 1280 x 720 and 1920 x 1080: the
// menu, level 3 in play, level 8 with the flying car in the air and the battle of level 17. Each
// frame is one engine frame with its draw, waited on with glFinish so that llvmpipe's rasterizing is
// counted; the figures are the median and the 95th percentile of the frames, wall time and the
// process's CPU time (llvmpipe's threads included), beside the menu frame of the same run.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "app/front/FrontEnd.h"
#include "bench/game/LevelRun.h"
#include "engine/render/Graphics.h"
#include "game/state/GameOptions.h"
#include "kits/flight/DamageManager.h"

namespace {

using namespace bench;

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> v, int p) {
    if (v.empty()) return 0.0;
    const size_t at = std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

enum Scene { kMenu = 0, kLevel3 = 1, kLevel8Flying = 2, kBattle17 = 3 };

void SetUp(Scene scene) {
    switch (scene) {
        case kMenu:
            eng::SceneManager::LoadNow("GamePlay");
            RunUntil(3.0);
            break;
        case kLevel3:
            StartLevel(3);
            RunUntil(10.2);
            Press("ObjectiveDialogueHandler.OkButtonClicked");
            RunUntil(12.5);
            break;
        case kLevel8Flying: {
            StartLevel(8);
            RunUntil(10.5);
            Press("ObjectiveDialogueHandler.OkButtonClicked");
            RunUntil(12.5);
            Press("GpUiManager.FlyingCarPressed");
            RunUntil(16.5);
            if (eng::GameObject* car = eng::GameObject::FindWithTag("Player"))
                if (auto* armour = car->GetComponent<kits::DamageManager>()) armour->HP = 1e9f;
            eng::Input::SetAxis("PlaneVertical", -0.2f);
            RunUntil(20.0);
            eng::Input::SetAxis("PlaneVertical", 0.03f);
            eng::Input::SetAxis("PlaneHorizontal", 0.35f);
            break;
        }
        case kBattle17:
            StartLevel(17);
            RunUntil(10.2);
            Press("ObjectiveDialogueHandler.OkButtonClicked");
            RunUntil(14.0);
            break;
    }
}

// range(0): the scene; range(1): the GRAPHICS level; range(2): the width (16:9).
void BM_DrawnFrame(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    const int width = static_cast<int>(state.range(2)), height = width * 9 / 16;
    FreshProcess();
    std::string error;
    auto fe = front::FrontEnd::Open(front::FrontEnd::Config::Offscreen(width, height), error);
    if (!fe) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    GameOptions options;
    options.graphics = quality;
    options.renderScale = 100;
    fe->ApplySettings(options);
    if (scene == kMenu) GameConstants::PlayLevel = false;
    // The way to the moment measured is run without drawing; drawing starts for the frames before it.
    SetUp(scene);
    eng::Engine::renderHook = [&] { fe->RenderFrame(); };
    // Programs compile on the first frames that need them: those are not the steady state.
    for (int i = 0; i < 20; ++i) eng::Engine::Frame(kDt);
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuSeconds();
        eng::Engine::Frame(kDt);
        glFinish();
        cpu.push_back((CpuSeconds() - c0) * 1e3);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (scene != kMenu && !StillPlaying(state)) return;
    state.counters["p50_ms"] = Percentile(wall, 50);
    state.counters["p95_ms"] = Percentile(wall, 95);
    state.counters["cpu_p50_ms"] = Percentile(cpu, 50);
    state.counters["cpu_p95_ms"] = Percentile(cpu, 95);
    state.counters["draws"] = fe->sceneStats().drawCalls;
    eng::Engine::renderHook = nullptr;
    fe.reset();
    eng::SceneManager::Unload();
}
BENCHMARK(BM_DrawnFrame)
    ->ArgsProduct({{kMenu, kLevel3, kLevel8Flying, kBattle17}, {0, 1, 2}, {1280, 1920}})
    ->ArgNames({"scene", "graphics", "width"})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace
