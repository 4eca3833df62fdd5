// The air fight of "GamePlay": the flying car's guns, armour and FIRE button, the enemy aircraft and
// their wrecks, and the spawners of the levels fought in the air (content/data/air.json).
#pragma once

#include <vector>

#include "content/Data.h"
#include "content/GamePlayScene.h"
#include "engine/core/Math.h"

namespace content {

struct AirSpawner {
    eng::Vec3 position{0.f};
    float enemyCount = 1.f;
    int timeSpawnMax = 0;
    int radiun = 0;
};
struct AirLevel {
    int level = 0;
    float patrolAltitude = 80.f;
    float patrolRadius = 100.f;
    std::vector<AirSpawner> spawners;
};
struct GunTuning {
    float damageMin = 8.f, damageMax = 12.f, fireRate = 0.1f, range = 200.f, spread = 0.5f,
          assistDegrees = 0.f;
};
struct AirData {
    float carHitPoints = 100.f;
    GunTuning carGun;
    float aircraftHitPoints = 60.f;
    float patrolSpeed = 20.f, attackSpeed = 24.f, detectRange = 240.f, burstTime = 0.8f, burstPause = 2.f;
    GunTuning aircraftGun;
    std::vector<AirLevel> levels;
};

AirData ReadAirData(const DataFile& file);

// Needs "jet" and the hub on refs.gpManager, the HUD's refs.jetControls and the level records under
// refs.levelHandler ("Level8", ...).
void BuildAirBattle(GamePlayRefs& refs);

}  // namespace content
