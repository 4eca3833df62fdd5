// The authored level records of content/data/levels.json, one per level number, read when the scene
// is built and by the quick start. Every field is checked; an error names the file and the field.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/Data.h"
#include "engine/core/Math.h"

class LevelModel;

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
    std::string hint;  // longer guidance, shown once as a hint after the objective
    ScenePoint start;
    ScenePoint pickUp;
    int killTarget = 0;
    std::vector<eng::Vec3> enemies;      // where the level's criminals stand
    std::string enemyKind;               // when set, its enemies are robots of this battles.json kind
    std::optional<eng::Vec3> finalSpot;  // where a rescued person is delivered
    // The level's kinds; a record without them is a story level on foot with a clock.
    bool car = false;
    bool battle = false;
    bool timer = true;  // when absent: every level but a battle
    bool flyingCar = false;
    bool landingZones = false;
    float clockRate = 1.f;
    bool dusk = false;  // played at dusk: a low orange sun, lit windows and street lamps
    int waveHeal = 20;
};

// The records in level order; levels[i].level must be i, so a record is found by its index.
std::vector<LevelRecord> ReadLevelRecords(const DataFile& file);
std::vector<LevelRecord> LoadLevelRecords();
// Whether level `level` of content/data/levels.json is played at dusk (false for a level there is not).
bool LevelAtDusk(int level);  // content/data/levels.json

// Hands a record's kinds to the level's model in the scene.
void CopyLevelKinds(const LevelRecord& record, LevelModel& model);

}  // namespace content
