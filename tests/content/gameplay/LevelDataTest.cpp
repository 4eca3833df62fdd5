// The authored level records: the shipped file holds a checked record for every level, and a broken
// record is refused with the file and the field in the message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/gameplay/LevelData.h"
#include "game/state/GameConstants.h"

namespace {

using content::DataError;
using content::DataFile;
using content::ReadLevelRecords;

// The reader already refuses malformed fields, so this test checks how fields fit together across
// a record: which kinds need a kill target, a final spot or listed enemies. A record can pass the
// reader and still fail here, for instance a rescue with no final spot.
TEST(LevelData, TheShippedFileHasAPlayableRecordForEveryLevel) {
    std::vector<content::LevelRecord> levels = content::LoadLevelRecords();
    // An ASSERT because the loop at the end indexes the list directly, up to levels[8]; a shorter
    // list must stop the test first.
    ASSERT_EQ(levels.size(), 18u);
    for (const auto& r : levels) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_FALSE(r.objective.empty());
        // The bound is inclusive because levels count from 0: TotalLevels is the index of the last
        // story level. With battles at 12 to 17, as the next test requires, it has to be 11.
        bool story = r.level <= GameConstants::TotalLevels;
        // A story level is won by its kill target or by delivering a person to a final spot.
        if (story && (r.shooting || r.dual) && r.level != 8) {
            // Level 8 is left out because it is one of the car levels that must list no enemies,
            // so its list size of 0 could not equal a kill target above 0.
            EXPECT_EQ(r.enemies.size(), size_t(r.killTarget));
        }
        if (r.shooting || r.dual) {
            EXPECT_GT(r.killTarget, 0);
        }
        if (r.rescue || r.dual) {
            EXPECT_TRUE(r.finalSpot.has_value());
        }
        if (!story) {
            EXPECT_TRUE(r.shooting && !r.rescue && !r.dual);
        }
    }
    // The car levels are rescues or the aircraft hunt, never a walk among criminals.
    for (int car : {2, 4, 6, 8}) EXPECT_TRUE(levels[car].enemies.empty());
}

TEST(LevelData, TheShippedKindsOfEachLevel) {
    std::vector<content::LevelRecord> levels = content::LoadLevelRecords();
    // Collects level numbers in file order, so the comparisons below check the order as well as
    // the members. A level that gains or loses a flag in the shipped file shows up as a changed
    // list.
    auto levelsWhere = [&](auto has) {
        std::vector<int> out;
        for (const auto& r : levels)
            if (has(r)) out.push_back(r.level);
        return out;
    };
    using V = std::vector<int>;
    EXPECT_EQ(levelsWhere([](auto& r) { return r.car; }), (V{2, 4, 6, 8}));
    EXPECT_EQ(levelsWhere([](auto& r) { return r.battle; }), (V{12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(levelsWhere([](auto& r) { return r.timer; }), (V{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(levelsWhere([](auto& r) { return r.flyingCar; }), (V{2, 4, 6, 8, 9}));
    EXPECT_EQ(levelsWhere([](auto& r) { return r.landingZones; }), (V{2, 4, 6, 9}));
    // Exact float comparison works here because 0.5 and 1 have exact binary forms; a rate such as
    // 0.6 would need a tolerance.
    EXPECT_EQ(levelsWhere([](auto& r) { return r.clockRate == 0.5f; }), (V{14, 15, 16, 17}));
    EXPECT_EQ(levelsWhere([](auto& r) { return r.clockRate != 0.5f && r.clockRate != 1.f; }), V{});
    EXPECT_EQ(levelsWhere([](auto& r) { return r.waveHeal != 20; }), V{17});
    // Indexing by level number is valid because the reader insists that each record's level equals
    // its position in the list.
    EXPECT_EQ(levels[17].waveHeal, 10);
    // The story/battle split the level selection and the saved progress go by.
    for (const auto& r : levels) EXPECT_EQ(r.battle, r.level > GameConstants::TotalLevels) << r.level;
}

// The story levels 0 to TotalLevels as `good` records, then `after` (each a record's fields after its
// number) numbered on from there.
std::string Levels(const std::string& good, const std::vector<std::string>& after) {
    std::string s = R"({"levels": [)";
    int level = 0;
    for (; level <= GameConstants::TotalLevels; ++level)
        s += (level ? ", " : "") + std::string(R"({"level": )") + std::to_string(level) + ", " + good + "}";
    for (const std::string& a : after) s += R"(, {"level": )" + std::to_string(level++) + ", " + a + "}";
    return s + "]}";
}

// Gives the refusal's message, or an empty string when the text is accepted. Only DataError is
// caught, so another kind of exception fails the test instead of passing for a refusal.
std::string ErrorOf(const std::string& text) {
    try {
        ReadLevelRecords(DataFile::FromString("levels.json", text));
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

TEST(LevelData, BrokenRecordsNameTheFileAndTheField) {
    const std::string good =
        R"("shooting": true, "rescue": false, "dual": false, "objective": "go",
           "start": {"position": [0, 0, 0], "yaw": 0}, "pickUp": {"position": [1, 0, 1], "yaw": 90},
           "killTarget": 2)";
    ASSERT_EQ(ErrorOf(R"({"levels": [{"level": 0, )" + good + "}]}"), "");

    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"level": []})", "levels.json: levels: missing"},
        {R"({"levels": [{"level": 1, )" + good + "}]}", "levels.json: levels[0].level: expected 0"},
        {R"({"levels": [{"level": 0, "rescue": false}]})", "levels.json: levels[0].shooting: missing"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "killTarget": "5"}]})",
         "levels.json: levels[0].killTarget: expected a number"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "killTarget": -1}]})",
         "levels.json: levels[0].killTarget: expected 0 or more"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "start": {"position": [0, 0], "yaw": 0}}]})",
         "levels.json: levels[0].start.position: expected a list of three numbers"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "pickUp": {"position": [0, 0, 0]}}]})",
         "levels.json: levels[0].pickUp.yaw: missing"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "enemies": [[1, 2, "x"]]}]})",
         "levels.json: levels[0].enemies[0][2]: expected a number"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "car": 1}]})",
         "levels.json: levels[0].car: expected true or false"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "clockRate": 0}]})",
         "levels.json: levels[0].clockRate: expected a number above 0"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "waveHeal": -10}]})",
         "levels.json: levels[0].waveHeal: expected 0 or more"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "landingZones": true}]})",
         "levels.json: levels[0].landingZones: needs \"flyingCar\": true"},
        // Numbers too large for the field are refused, never wrapped or turned into infinity.
        {R"({"levels": [{"level": 0, )" + good + R"(, "killTarget": 5000000000}]})",
         "levels.json: levels[0].killTarget: expected a whole number from -2147483648 to 2147483647"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "clockRate": 1e300}]})",
         "levels.json: levels[0].clockRate: number out of range"},
        {R"({"levels": [{"level": 0, )" + good + R"(, "enemies": [[1, 2, -1e39]]}]})",
         "levels.json: levels[0].enemies[0][2]: number out of range"},
        {R"({"levels": [)", "levels.json: not valid JSON"},
        // Saved progress numbers the battles after the last story level.
        {R"({"levels": [{"level": 0, )" + good + R"(, "battle": true}]})",
         "levels.json: levels[0].battle: a battle comes after the last story level (11)"},
        {Levels(good, {good}),
         "levels.json: levels[12].battle: every level after the last story level (11) is a "
         "battle"},
    };
    ASSERT_EQ(ErrorOf(Levels(good, {good + R"(, "battle": true)"})), "");
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text).substr(0, c.error.size()), c.error) << c.text;
}

TEST(LevelData, ARecordWithoutKindsIsAStoryLevelOnFootWithAClock) {
    const std::string base =
        R"({"levels": [{"level": 0, "shooting": true, "rescue": false, "dual": false, "objective": "go",
           "start": {"position": [0, 0, 0], "yaw": 0}, "pickUp": {"position": [1, 0, 1], "yaw": 90},
           "killTarget": 2)";
    content::LevelRecord r = ReadLevelRecords(DataFile::FromString("levels.json", base + "}]}"))[0];
    EXPECT_FALSE(r.car || r.battle || r.flyingCar || r.landingZones);
    EXPECT_TRUE(r.timer);
    EXPECT_EQ(r.clockRate, 1.f);
    EXPECT_EQ(r.waveHeal, 20);
    // A battle (after the story levels) has no clock unless it says so.
    const std::string fields = base.substr(base.find("\"shooting\""));
    r = ReadLevelRecords(
            DataFile::FromString("levels.json", Levels(fields, {fields + R"(, "battle": true)"})))
            .back();
    EXPECT_FALSE(r.timer);
    r = ReadLevelRecords(DataFile::FromString(
                             "levels.json", Levels(fields, {fields + R"(, "battle": true, "timer": true)"})))
            .back();
    EXPECT_TRUE(r.timer);
}

}  // namespace
