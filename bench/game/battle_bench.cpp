// A robot battle frame with its largest wave on the field, against the same battle with that wave
// switched off: the difference is what the enemy robots cost a frame (walking, aiming, shooting,
// rockets).
#include <benchmark/benchmark.h>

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

void Press(const std::string& label) {
    for (eng::Button* b : eng::Button::ActiveButtons())
        for (const std::string& l : b->Labels())
            if (l == label) {
                b->Click();
                return;
            }
}

void RunTo(double seconds) {
    while (eng::Time::timeD() < seconds) eng::Engine::Frame(1.0 / 60.0);
}

// range(0): 1 with the wave fighting, 0 with it switched off.
void BM_BattleFrame(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::Engine::ResetForTests();
    eng::PlayerPrefs::OpenInMemory();
    eng::PlayerPrefs::SetInt("ConsentAccepted", 1);
    GameConstants::ResetForTests();
    content::RegisterScenes();
    GameConstants::currentLevel = 17;
    GameConstants::PlayLevel = true;
    eng::SceneManager::LoadNow("GamePlay");
    RunTo(6.0);
    eng::GameObject* battleObject = eng::GameObject::FindPath("LevelHandler/Level17/RobotBattle");
    auto* battle = battleObject ? battleObject->GetComponent<RobotBattleHandler>() : nullptr;
    if (!battle) {
        state.SkipWithError("no battle on level 17");
        return;
    }
    battle->minimumEnemiesToSpawn = battle->maximumEnemiesToSpawn - 1;  // the largest wave
    RunTo(10.2);
    Press("ObjectiveDialogueHandler.OkButtonClicked");
    RunTo(12.5);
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
    RunTo(20.0);  // the wave has walked up and is shooting
    for (auto _ : state) eng::Engine::Frame(1.0 / 60.0);
    state.counters["robots"] = fighting;
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_BattleFrame)->ArgName("wave")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
