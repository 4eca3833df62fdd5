// The air fight's data: the shipped file arms level 8 with a spawner, and a broken field is refused
// with the file and the field in the message.
#include <gtest/gtest.h>

#include "content/gameplay/AirBattle.h"

namespace {

using content::DataError;
using content::DataFile;
using content::ReadAirData;

TEST(AirData, TheShippedFileKeepsJetsUpOverLevelEight) {
    content::AirData d = ReadAirData(DataFile::Load("air.json"));
    ASSERT_EQ(d.levels.size(), 1u);
    EXPECT_EQ(d.levels[0].level, 8);
    ASSERT_FALSE(d.levels[0].spawners.empty());
    EXPECT_GE(d.levels[0].spawners[0].enemyCount, 1.f);
    // An enemy round takes a share of the flying car's armour: seven or more of them to bring it
    // down, so a newcomer who hovers to find the enemy has time to answer.
    EXPECT_GE(d.carHitPoints / d.aircraftGun.damageMax, 7.f);
    EXPECT_LT(d.carHitPoints / d.aircraftGun.damageMax, 10.f);
}

TEST(AirData, ABrokenFieldIsNamed) {
    const std::string good = R"({
      "flyingCar": {"hitPoints": 100, "gunDamage": [7, 11], "fireRate": 0.09, "range": 230, "spread": 0.4, "assistDegrees": 7},
      "aircraft": {"hitPoints": 80, "patrolSpeed": 20, "attackSpeed": 23, "gunDamage": 20, "fireRate": 0.24,
                   "range": 150, "spread": 3.0, "burstTime": 0.8, "burstPause": 2.6, "detectRange": 240},
      "levels": [{"level": 8, "patrolAltitude": 85, "patrolRadius": 110,
                  "spawners": [{"position": [0, 60, 40], "enemyCount": 3, "timeSpawnMax": 300, "radiun": 80}]}]})";
    EXPECT_NO_THROW(ReadAirData(DataFile::FromString("air.json", good)));
    struct Case {
        std::string from, to, field;
    };
    const Case cases[] = {
        {"\"fireRate\": 0.24", "\"fireRate\": 0", "aircraft.fireRate"},
        {"\"gunDamage\": [7, 11]", "\"gunDamage\": [11, 7]", "flyingCar.gunDamage"},
        {"\"radiun\": 80", "\"radiun\": -1", "levels[0].spawners[0].radiun"},
        {"\"timeSpawnMax\": 300", "\"timeSpawnMax\": 2.5", "levels[0].spawners[0].timeSpawnMax"},
        {"[0, 60, 40]", "[0, 60]", "levels[0].spawners[0].position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string text = good;
        text.replace(text.find(c.from), c.from.size(), c.to);
        try {
            ReadAirData(DataFile::FromString("air.json", text));
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("air.json: " + c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
