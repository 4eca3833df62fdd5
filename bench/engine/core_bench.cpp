#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

// Frame cost with an empty scene: the fixed overhead every other figure sits on.
static void BM_EmptyFrame(benchmark::State& state) {
    eng::Engine::ResetForTests();
    eng::SceneManager::Register("bench-empty", [](eng::Scene&) {});
    eng::SceneManager::LoadNow("bench-empty");
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);
