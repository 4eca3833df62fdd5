#include "content/frontend/RobotData.h"

#include "content/Data.h"

namespace content {

namespace {

eng::Color ParseColor(const DataFile& file, const nlohmann::json& j, const std::string& key,
                      const std::string& where) {
    std::string text = file.Field<std::string>(j, key, where);
    // Length, hash sign and digits are all checked first because std::stoul alone would accept
    // leading spaces, a sign or trailing text. "#17506E" passes and becomes 0x17506E.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        file.Fail(where + "." + key, "expected a colour as #RRGGBB");
    return art::Hex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
}

float Fraction(const DataFile& file, const nlohmann::json& j, const std::string& key,
               const std::string& where) {
    float v = file.Field<float>(j, key, where);
    if (v < 0.f || v > 1.f) file.Fail(where + "." + key, "expected a fill amount from 0 to 1");
    return v;
}

}  // namespace

std::vector<RobotRecord> LoadRobots() {
    DataFile file = DataFile::Load("robots.json");
    const auto& list = file.Array(file.root(), "robots");
    // As many robots as rows; robot 0 is the one every player owns.
    if (list.empty()) file.Fail("robots", "expected one robot or more");
    std::vector<RobotRecord> robots;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "robots[" + std::to_string(i) + "]";
        const auto& j = list[i];
        RobotRecord r;
        r.name = file.Field<std::string>(j, "name", where);
        r.look.body = ParseColor(file, j, "body", where);
        r.look.accent = ParseColor(file, j, "accent", where);
        r.look.visor = ParseColor(file, j, "visor", where);
        r.carPaint = ParseColor(file, j, "carPaint", where);
        r.look.variant = file.Field<int>(j, "variant", where);
        r.stamina = Fraction(file, j, "stamina", where);
        r.health = Fraction(file, j, "health", where);
        r.energy = Fraction(file, j, "energy", where);
        r.power = Fraction(file, j, "power", where);
        r.cost = file.Field<int>(j, "cost", where);
        if (r.cost < 0) file.Fail(where + ".cost", "expected a price of 0 or more");
        robots.push_back(r);
    }
    return robots;
}

}  // namespace content
