// The robot-battle levels: an opening cut-scene over the arena, then waves of enemy robots on
// randomly chosen spawn points; each wave sends its size as the kill target. The handler never ends
// the level: later waves come from whoever calls ManageEnemies.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class RobotBattleHandler : public eng::Behaviour {
  public:
    static inline eng::Event<RobotBattleHandler, int> SetEnemiesToKill{"RobotBattleHandler.SetEnemiesToKill"};
    static inline eng::Event<RobotBattleHandler> ShowLevelObjective{"RobotBattleHandler.ShowLevelObjective"};

    eng::Ref<eng::GameObject> enemyTemplate;  // inactive; each spawn is an active copy
    std::vector<eng::Ref<eng::GameObject>> spawnPositions;
    int minimumEnemiesToSpawn = 2;
    int maximumEnemiesToSpawn = 5;  // a wave has fewer than this
    std::vector<int> lastSpawnPosition = std::vector<int>(8, 0);
    std::vector<int> newPositions = std::vector<int>(8, 0);
    int numberOfEnemiesToSpawn = 0;
    bool positionMatched = false;
    // Starts at 1, so the first wave keeps its first enemy off the point in lastSpawnPosition[0].
    int lastEnemiesCount = 1;
    eng::Ref<eng::GameObject> cutScene;
    float group2ActiveTime = 1.5f;
    float cutSceneLength = 3.f;
    std::vector<eng::Ref<eng::GameObject>> group2Objects;
    eng::Ref<eng::GameObject> liveEnvironment;
    eng::Ref<eng::GameObject> traffic;

    // The copies of the current wave, for whoever watches it fall (runtime).
    std::vector<eng::Ref<eng::GameObject>> spawnedEnemies;
    int wavesSpawned = 0;  // runtime

    // A new wave: its points, its kill target, its robots.
    void ManageEnemies();
    void SelectSpawnPositions();
    void SpawnEnemy();

    void Start() override;

  private:
    eng::Routine HandlerCutScene();
    // An index into spawnPositions, or 0 when there are none.
    int DrawPoint() const;
};
