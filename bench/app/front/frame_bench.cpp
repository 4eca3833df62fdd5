// Frame time of the windowed front on the test city (a few hundred buildings, sun shadows, fog,
// particles, a HUD) at 1280 × 720, drawn offscreen. Each iteration is one engine frame including the
// draw, waited on with glFinish so the GPU's (here: llvmpipe's) work is counted.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/front/FrontEnd.h"
#include "app/front/SceneRenderer.h"
#include "app/front/TestCity.h"
#include "engine/core/Engine.h"

namespace {

void BM_CityFrame(benchmark::State& state) {
    eng::Engine::ResetForTests();
    auto config = front::FrontEnd::Config::Offscreen(1280, 720);
    std::string error;
    auto fe = front::FrontEnd::Open(config, error);
    if (!fe) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    eng::Engine::renderHook = [&] { fe->RenderFrame(); };
    int blocks = static_cast<int>(state.range(0));
    front::RegisterTestCity(blocks);
    eng::SceneManager::LoadNow(front::kTestCityScene);
    for (int i = 0; i < 5; ++i) eng::Engine::Frame(1.0 / 60);
    for (auto _ : state) {
        eng::Engine::Frame(1.0 / 60);
        glFinish();
    }
    state.counters["buildings"] = blocks * blocks;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    eng::Engine::renderHook = nullptr;
    eng::SceneManager::Unload();
}
BENCHMARK(BM_CityFrame)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
