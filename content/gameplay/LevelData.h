// The authored level records of content/data/levels.json, one per level number, read when the scene
// is built and by the quick start. Every field is checked; an error names the file and the field.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/Data.h"
#include "engine/core/Math.h"

namespace content {

struct ScenePoint {
    eng::Vec3 position{0.f};
    float yaw = 0.f;  // degrees about the vertical axis
};

struct LevelRecord {
    int level = 0;
    bool shooting = false;
    bool rescue = false;
    bool dual = false;
    std::string objective;
    ScenePoint start;
    ScenePoint pickUp;
    int killTarget = 0;
    std::vector<eng::Vec3> enemies;       // where the level's criminals stand
    std::string enemyKind;                // when set, its enemies are robots of this battles.json kind
    std::optional<eng::Vec3> finalSpot;   // where a rescued person is delivered
};

// The records in level order; levels[i].level must be i, so a record is found by its index.
std::vector<LevelRecord> ReadLevelRecords(const DataFile& file);
std::vector<LevelRecord> LoadLevelRecords();  // content/data/levels.json

}  // namespace content
