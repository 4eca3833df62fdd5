// The robot battles of content/data/battles.json: the enemy robot kinds, and for each battle level its
// wave sizes, arena and the kinds its waves bring. Builds each battle level's handler, wave director,
// opening fly-by and robot templates, and the robots that story levels place.
#pragma once

#include <string>
#include <vector>

#include "content/Data.h"
#include "content/GamePlayScene.h"
#include "engine/core/GameObject.h"

namespace content {

struct BattleKind {
    std::string name;
    float size = 1.f;
    float hitPoints = 1000.f;
    float walkSpeed = 3.f;
    float strafeSpeed = 0.f;
    float shootDistance = 25.f;
    float fireRate = 0.25f;
    int burstShots = 4;
    int randomShots = 3;
    float burstPause = 1.5f;
    float damage = 0.6f;
    float inaccuracy = 1.6f;
    float rocketInterval = 0.f;  // 0: no rocket pod
    float rocketDamage = 0.f;
    eng::Color armour = eng::Color::White();
    eng::Color trim = eng::Color::White();
    // The body it is built on: scout, gunner, rocketeer, brute or warlord ("frame" in the data; by
    // default the kind's own name when it is one of those, else gunner).
    std::string frame = "gunner";
};

struct BattleLevel {
    int level = 0;
    int minEnemies = 1;
    int maxEnemies = 2;              // a wave has fewer than this
    std::vector<std::string> arena;  // city scene points ("Spawn0"), published as "Points/<name>"
    std::vector<std::string> waves;  // kind names, wave by wave
    float group2At = 1.5f;
    float cutSceneLength = 3.f;
    int growEvery = 0;    // waves after which a wave holds one robot more (0: never)
    int mostEnemies = 0;  // the largest a wave grows to (0: no limit)
};

struct BattlesData {
    std::vector<BattleKind> kinds;
    std::vector<BattleLevel> battles;
    const BattleKind* Kind(const std::string& name) const;
};

BattlesData ReadBattles(const DataFile& file);
BattlesData LoadBattles();  // content/data/battles.json

// A live enemy robot of `kind` standing at `feet`, tagged "Enemy" (story levels place these).
eng::GameObject* AddBattleRobot(eng::GameObject* parent, const std::string& name, eng::Vec3 feet,
                                const std::string& kind, const GamePlayRefs& refs);

// Puts a battle on each battle level's record (children "Level<N>" of the level handler) and the
// wave labels on the HUD; runs after the HUD is built.
void BuildBattles(GamePlayRefs& refs);

}  // namespace content
