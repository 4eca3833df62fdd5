// What the robot's motion costs a frame of level 3 while it walks: its gait (pace and footfalls),
// its lean, the crossfade of its parts and its wind, called as the frame calls them, beside one whole
// engine frame of the same run as the baseline.
#include <benchmark/benchmark.h>

#include "bench/game/LevelRun.h"
#include "content/player/PlayerMotion.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace {

using namespace bench;

enum Case { kWholeFrame, kMotion };

void BM_RobotMotion(benchmark::State& state) {
    FreshProcess();
    StartLevel(3);
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    eng::GameObject* robot = eng::GameObject::FindWithTag("Player");
    auto* gait = robot ? robot->GetComponent<content::Gait>() : nullptr;
    auto* lean = robot ? robot->GetComponent<content::BodyLean>() : nullptr;
    auto* fade = robot ? robot->GetComponent<content::PoseFade>() : nullptr;
    auto* wind = robot ? robot->GetComponent<content::EngineVoice>() : nullptr;
    if (!gait || !lean || !fade || !wind) {
        state.SkipWithError("level 3 has no walking robot");
        return;
    }
    eng::Input::SetAxis("Vertical", 1.f);
    RunUntil(13.5);
    for (auto _ : state) {
        if (state.range(0) == kWholeFrame) {
            eng::Engine::Frame(kDt);
        } else {
            gait->Update();
            lean->LateUpdate();
            fade->LateUpdate();
            wind->Update();
        }
    }
    eng::Input::SetAxis("Vertical", 0.f);
}
BENCHMARK(BM_RobotMotion)
    ->ArgName("motion_only")
    ->Arg(kWholeFrame)
    ->Arg(kMotion)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
