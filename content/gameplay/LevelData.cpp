#include "content/gameplay/LevelData.h"

#include "content/DataRead.h"
#include "game/levels/LevelModel.h"
#include "game/state/GameConstants.h"

namespace content {

namespace {
ScenePoint ReadPoint(const DataFile& f, const nlohmann::json& j, const std::string& key,
                     const std::string& where) {
    const nlohmann::json& p = f.Object(j, key, where);
    std::string at = where + "." + key;
    // Tested before at(), which would throw the JSON library's own exception, without the file and
    // the field.
    if (!p.contains("position")) f.Fail(at + ".position", "missing");
    ScenePoint point;
    point.position = ReadVec3(f, p.at("position"), at + ".position");
    point.yaw = f.Field<float>(p, "yaw", at);
    return point;
}

// T follows from the type of `absent`, so the default also picks the type that is read: 1.f reads
// a float and 20 an int.
template <class T>
T Optional(const DataFile& f, const nlohmann::json& j, const std::string& key, const std::string& at,
           T absent) {
    return j.contains(key) ? f.Field<T>(j, key, at) : absent;
}
}  // namespace

std::vector<LevelRecord> ReadLevelRecords(const DataFile& file) {
    const nlohmann::json& list = file.Array(file.root(), "levels");
    std::vector<LevelRecord> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& j = list[i];
        std::string at = "levels[" + std::to_string(i) + "]";
        LevelRecord r;
        r.level = file.Field<int>(j, "level", at);
        if (r.level != static_cast<int>(i))
            file.Fail(at + ".level",
                      "expected " + std::to_string(i) + " (records are listed in level order)");
        r.shooting = file.Field<bool>(j, "shooting", at);
        r.rescue = file.Field<bool>(j, "rescue", at);
        r.dual = file.Field<bool>(j, "dual", at);
        r.objective = file.Field<std::string>(j, "objective", at);
        if (j.contains("hint")) r.hint = file.Field<std::string>(j, "hint", at);
        r.start = ReadPoint(file, j, "start", at);
        r.pickUp = ReadPoint(file, j, "pickUp", at);
        r.killTarget = file.Field<int>(j, "killTarget", at);
        if (r.killTarget < 0) file.Fail(at + ".killTarget", "expected 0 or more");
        if (j.contains("enemies")) {
            const nlohmann::json& enemies = file.Array(j, "enemies", at);
            for (size_t e = 0; e < enemies.size(); ++e)
                r.enemies.push_back(ReadVec3(file, enemies[e], at + ".enemies[" + std::to_string(e) + "]"));
        }
        if (j.contains("enemyKind")) r.enemyKind = file.Field<std::string>(j, "enemyKind", at);
        if (j.contains("finalSpot")) r.finalSpot = ReadVec3(file, j.at("finalSpot"), at + ".finalSpot");
        r.car = Optional(file, j, "car", at, false);
        r.battle = Optional(file, j, "battle", at, false);
        // Saved progress counts the story levels 0 to TotalLevels and numbers the battles after them.
        if (r.battle != (r.level > GameConstants::TotalLevels)) {
            const std::string last = std::to_string(GameConstants::TotalLevels);
            file.Fail(at + ".battle", r.battle ? "a battle comes after the last story level (" + last + ")"
                                               : "every level after the last story level (" + last +
                                                     ") is a battle (\"battle\": true)");
        }
        r.timer = Optional(file, j, "timer", at, !r.battle);
        r.flyingCar = Optional(file, j, "flyingCar", at, false);
        r.landingZones = Optional(file, j, "landingZones", at, false);
        r.clockRate = Optional(file, j, "clockRate", at, 1.f);
        r.dusk = Optional(file, j, "dusk", at, false);
        if (!(r.clockRate > 0.f)) file.Fail(at + ".clockRate", "expected a number above 0");
        r.waveHeal = Optional(file, j, "waveHeal", at, 20);
        if (r.waveHeal < 0) file.Fail(at + ".waveHeal", "expected 0 or more");
        // Landing zones set down the flying car, so a level with them must offer it.
        if (r.landingZones && !r.flyingCar) file.Fail(at + ".landingZones", "needs \"flyingCar\": true");
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<LevelRecord> LoadLevelRecords() {
    return ReadLevelRecords(DataFile::Load("levels.json"));
}

void CopyLevelKinds(const LevelRecord& r, LevelModel& model) {
    model.car = r.car;
    model.battle = r.battle;
    model.timer = r.timer;
    model.flyingCar = r.flyingCar;
    model.landingZones = r.landingZones;
    model.clockRate = r.clockRate;
    model.waveHeal = r.waveHeal;
}

bool LevelAtDusk(int level) {
    static const std::vector<LevelRecord> records = LoadLevelRecords();
    return level >= 0 && level < static_cast<int>(records.size()) && records[static_cast<size_t>(level)].dusk;
}

}  // namespace content
