/*
 * Times two passes over the same HUD: visiting its elements as for drawing, and finding what lies
 * under one point. Both build the HUD before the timed loop and reset the engine afterwards. The
 * screen is 1920 by 1080 in both.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// A HUD-sized canvas: 10 panels of 15 buttons, each with a label, all active (about 310 elements).
void BuildHud() {
    // The callback only runs inside LoadNow, after the reset, so the HUD is built in the fresh
    // engine.
    eng::SceneManager::Register("UiBench", [](eng::Scene&) {
        eng::GameObject* ui = eng::GameObject::Create("HUD");
        ui->AddComponent<eng::Canvas>();
        for (int p = 0; p < 10; ++p) {
            eng::GameObject* panel = eng::GameObject::Create("Panel" + std::to_string(p), ui);
            for (int b = 0; b < 15; ++b) {
                eng::GameObject* o = eng::GameObject::Create("Button" + std::to_string(b), panel);
                auto* rt = o->AddComponent<eng::RectTransform>();
                rt->anchorMin = rt->anchorMax = {0.f, 0.f};
                // A pitch of 100 with 90-wide buttons leaves gaps of 10; the last button sits at
                // (1460, 960), still on screen.
                rt->anchoredPosition = {100.f * b + 60.f, 100.f * p + 60.f};
                rt->sizeDelta = {90.f, 90.f};
                o->AddComponent<eng::Image>();
                o->AddComponent<eng::Button>()->AddListener("Bench.Click", [] {});
                eng::GameObject::Create("Label", o)->AddComponent<eng::Text>()->text = "x";
            }
        }
    });
    eng::Engine::ResetForTests();
    eng::SceneManager::LoadNow("UiBench");
}

// What the renderer does every frame.
void BM_UiWalk(benchmark::State& state) {
    BuildHud();
    for (auto _ : state) {
        int n = 0;
        eng::UiSystem::Walk(1920, 1080, [&](const eng::UiElement&) { ++n; });
        benchmark::DoNotOptimize(n);
    }
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_UiWalk);

// One press.
void BM_UiHitTest(benchmark::State& state) {
    BuildHud();
    // 760 is 100 * 7 + 60 and 560 is 100 * 5 + 60, the spot of button 7 in panel 5; the
    // subtraction flips y to count from the opposite edge.
    for (auto _ : state) benchmark::DoNotOptimize(eng::UiSystem::HitTest(760, 1080 - 560, 1920, 1080));
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_UiHitTest);

}  // namespace
