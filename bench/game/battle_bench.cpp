// A robot battle frame with its largest wave on the field, against the same battle with that wave
// switched off: the difference is what the enemy robots cost a frame (walking, aiming, shooting,
// rockets).
#include <benchmark/benchmark.h>

#include "bench/game/LevelRun.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/gameplay/HeroControllerExtension.h"
#include "game/levels/RobotBattleHandler.h"
#include "game/state/GameConstants.h"

namespace {

using namespace bench;

// range(0): 1 with the wave fighting, 0 with it switched off.
void BM_BattleFrame(benchmark::State& state) {
    FreshProcess();
    StartLevel(17);
    RunUntil(6.0);
    eng::GameObject* battleObject = eng::GameObject::FindPath("LevelHandler/Level17/RobotBattle");
    auto* battle = battleObject ? battleObject->GetComponent<RobotBattleHandler>() : nullptr;
    if (!battle) {
        state.SkipWithError("no battle on level 17");
        return;
    }
    battle->minimumEnemiesToSpawn = battle->maximumEnemiesToSpawn - 1;  // the largest wave
    RunUntil(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunUntil(12.5);
    // The robot stands its ground for as long as the benchmark runs.
    if (eng::GameObject* robot = eng::GameObject::FindWithTag("Player"))
        if (auto* health = robot->GetComponent<HeroControllerExtension>())
            health->totalHealth = health->healthLeft = 1e12f;
    int fighting = 0;
    for (auto& r : battle->spawnedEnemies)
        if (eng::GameObject* o = r.get()) {
            if (state.range(0) == 0) o->SetActive(false);
            fighting += o->activeInHierarchy();
        }
    RunUntil(20.0);  // the wave has walked up and is shooting
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    if (!StillPlaying(state)) return;
    state.counters["robots"] = fighting;
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_BattleFrame)->ArgName("wave")->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
