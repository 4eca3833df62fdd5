#include "game/levels/RobotBattleHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& ref, bool on) {
    if (eng::GameObject* o = ref.get()) o->SetActive(on);
}

}  // namespace

void RobotBattleHandler::Start() {
    StartRoutine(HandlerCutScene());
}

eng::Routine RobotBattleHandler::HandlerCutScene() {
    Show(liveEnvironment, false);
    Show(traffic, false);
    co_await eng::Seconds(group2ActiveTime);
    for (auto& o : group2Objects) Show(o, true);
    co_await eng::Seconds(cutSceneLength);
    // The robots are placed while the cut-scene is still up, 4.5 s in with the default times, and
    // the arena is handed to the player afterwards.
    ManageEnemies();
    Show(cutScene, false);
    if (ShowLevelObjective.HasSubscribers()) ShowLevelObjective.Raise();
    Show(liveEnvironment, true);
    Show(traffic, true);
}

void RobotBattleHandler::ManageEnemies() {
    SelectSpawnPositions();
    SpawnEnemy();
}

int RobotBattleHandler::DrawPoint() const {
    return eng::Random::Range(0, static_cast<int>(spawnPositions.size()));
}

void RobotBattleHandler::SelectSpawnPositions() {
    // True while a point still has to be checked against the last wave. The first enemy clears it,
    // so the others keep their first draw and may share a point.
    positionMatched = true;
    // The upper bound is exclusive: the defaults 2 and 5 give 2 to 4 enemies.
    numberOfEnemiesToSpawn = eng::Random::Range(minimumEnemiesToSpawn, maximumEnemiesToSpawn);
    const int n = std::max(numberOfEnemiesToSpawn, 0);
    // Arrays authored shorter than the wave grow rather than be written past their end.
    if (static_cast<int>(newPositions.size()) < n) newPositions.resize(n, 0);
    if (static_cast<int>(lastSpawnPosition.size()) < n) lastSpawnPosition.resize(n, 0);
    // The count is a public field, so it is held to the array's real length before it bounds the
    // comparison below.
    const int remembered = std::clamp(lastEnemiesCount, 0, static_cast<int>(lastSpawnPosition.size()));
    // When every point was used by the last wave no free one exists: give up after this many draws.
    const int maxDraws = 8 * static_cast<int>(spawnPositions.size()) + 8;

    for (int i = 0; i < n; ++i) {
        newPositions[i] = DrawPoint();
        int draws = 1;
        while (positionMatched) {
            bool equal = false;
            for (int k = 0; k < remembered; ++k)
                if (newPositions[i] == lastSpawnPosition[k]) {
                    equal = true;
                    break;
                }
            if (!equal) {
                positionMatched = false;
            } else if (draws >= maxDraws) {
                // With 4 spawn points the limit is 40 draws; after that the last draw stands, as
                // the loop would otherwise never end when every point was used.
                eng::Log::Info("RobotBattleHandler: no spawn point free of the last wave; reusing one");
                positionMatched = false;
            } else {
                newPositions[i] = DrawPoint();
                ++draws;
            }
        }
    }
    // Only the first n entries are replaced and lastEnemiesCount marks how many count, so
    // leftovers of a larger earlier wave are ignored.
    std::copy_n(newPositions.begin(), n, lastSpawnPosition.begin());
    lastEnemiesCount = n;
    if (SetEnemiesToKill.HasSubscribers()) SetEnemiesToKill.Raise(n);
}

void RobotBattleHandler::SpawnEnemy() {
    spawnedEnemies.clear();
    eng::GameObject* templ = enemyTemplate.get();
    if (!templ || spawnPositions.empty()) {
        eng::Log::Error("RobotBattleHandler: a wave needs an enemy template and spawn points");
        return;
    }
    for (int i = 0; i < numberOfEnemiesToSpawn; ++i) {
        eng::GameObject* point = spawnPositions[static_cast<size_t>(newPositions[i])].get();
        if (!point) continue;
        // A wave larger than the arena shares points: each robot more on a point stands 4 m aside.
        int before = 0;
        for (int k = 0; k < i; ++k) before += newPositions[k] == newPositions[i];
        const eng::Vec3 at = point->transform().position() + point->transform().right() * (4.f * before);
        eng::GameObject* enemy =
            eng::Instantiate(templ, at, point->transform().rotation(), gameObject()->parent());
        enemy->SetActive(true);
        spawnedEnemies.emplace_back(enemy);
    }
    ++wavesSpawned;
}
