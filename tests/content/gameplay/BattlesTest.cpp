// The robot battles' data: the shipped file gives every battle level a winnable set-up, and a broken
// entry is refused with the file and the field in the message.
#include <gtest/gtest.h>

#include <functional>

#include "content/gameplay/Battles.h"
#include "content/gameplay/LevelData.h"
#include "game/state/GameConstants.h"

namespace {

using content::BattlesData;
using content::DataError;
using content::DataFile;
using nlohmann::json;

// Ties three sources together: the battles file, the level records and TotalLevels. The reader's
// own checks run first, inside LoadBattles, so what follows covers rules that span files or
// entries.
TEST(Battles, EveryBattleLevelHasAWaveRangeAnArenaAndKnownKinds) {
    const BattlesData data = content::LoadBattles();
    const std::vector<content::LevelRecord> levels = content::LoadLevelRecords();
    std::vector<int> battleLevels;
    for (const auto& b : data.battles) battleLevels.push_back(b.level);
    std::vector<int> expected;
    // Battles begin one past TotalLevels and run to the last record. Comparing whole vectors also
    // catches a wrong order or a repeated level.
    for (int l = GameConstants::TotalLevels + 1; l < static_cast<int>(levels.size()); ++l)
        expected.push_back(l);
    EXPECT_EQ(battleLevels, expected);
    float lastHardest = 0.f;
    for (const auto& b : data.battles) {
        SCOPED_TRACE("level " + std::to_string(b.level));
        // With maxEnemies 4, four arena points pass (4 > 3) and three fail. The cast keeps the
        // comparison signed.
        EXPECT_GT(static_cast<int>(b.arena.size()), b.maxEnemies - 1)
            << "a point left over for the first robot";
        // Later battles field tougher first waves.
        const float first = data.Kind(b.waves.front())->hitPoints;
        // Equal hit points pass, so neighbouring battles may open with the same kind; later waves
        // are not compared.
        EXPECT_GE(first, lastHardest);
        lastHardest = first;
    }
    // The plaza of level 10 is held by robots of a kind the file knows.
    ASSERT_FALSE(levels[10].enemyKind.empty());
    EXPECT_TRUE(data.Kind(levels[10].enemyKind));
}

// Returns the refusal's message, or an empty string when the edited document is accepted. Each
// call parses a fresh document, so one case's edit can't leak into the next.
std::string ErrorOf(const std::function<void(json&)>& breakIt) {
    json doc = json::parse(R"({
      "kinds": [{"name": "scout", "size": 1, "hitPoints": 500, "walkSpeed": 3, "strafeSpeed": 1,
                 "shootDistance": 20, "fireRate": 0.3, "burstShots": 3, "randomShots": 2, "burstPause": 1,
                 "damage": 0.5, "inaccuracy": 1, "rocketInterval": 0, "rocketDamage": 0,
                 "armour": [0.5, 0.5, 0.5], "trim": [0.1, 0.1, 0.1]}],
      "battles": [{"level": 12, "minEnemies": 2, "maxEnemies": 4, "arena": ["Spawn0", "Spawn1", "Spawn2", "Spawn3"],
                   "waves": ["scout"], "group2At": 1, "cutSceneLength": 2}]})");
    // Outside the try, so that a returned message can only come from reading the document.
    breakIt(doc);
    try {
        content::ReadBattles(DataFile::FromString("battles.json", doc.dump()));
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

TEST(Battles, BrokenEntriesNameTheFileAndTheField) {
    ASSERT_EQ(ErrorOf([](json&) {}), "");
    struct Case {
        std::function<void(json&)> breakIt;
        std::string error;
    } cases[] = {
        {[](json& d) { d.erase("kinds"); }, "battles.json: kinds: missing"},
        {[](json& d) { d["kinds"][0]["hitPoints"] = 0; },
         "battles.json: kinds[0].hitPoints: expected more than 0"},
        {[](json& d) {
             d["kinds"][0]["armour"] = {1, 2, 0};
         },
         "battles.json: kinds[0].armour[1]: expected 0 to 1"},
        {[](json& d) { d["kinds"][0]["frame"] = "tank"; },
         "battles.json: kinds[0].frame: expected scout, gunner, rocketeer, brute or warlord"},
        {[](json& d) { d["kinds"].push_back(d["kinds"][0]); },
         "battles.json: kinds[1].name: 'scout' is named twice"},
        {[](json& d) { d["battles"][0]["minEnemies"] = 0; },
         "battles.json: battles[0].minEnemies: expected 1 or more"},
        {[](json& d) { d["battles"][0]["maxEnemies"] = 2; },
         "battles.json: battles[0].maxEnemies: expected more than minEnemies"},
        {[](json& d) {
             d["battles"][0]["arena"] = {"Spawn0", "Spawn1", "Spawn2"};
         },
         "battles.json: battles[0].arena: expected at least maxEnemies (4) points"},
        {[](json& d) {
             d["battles"][0]["waves"] = {"scout", "tank"};
         },
         "battles.json: battles[0].waves[1]: no robot kind 'tank'"},
        {[](json& d) { d["battles"].push_back(d["battles"][0]); },
         "battles.json: battles[1].level: level 12 has two battles"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.breakIt);
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

}  // namespace
