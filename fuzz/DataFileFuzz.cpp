// The authored data files: any text given to every reader is either read or refused with a
// DataError that names the file. Any other exception escaping a reader (a bare conversion error, a
// JSON type error) is a fault: it reaches the player without the file or the field.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "content/Data.h"
#include "content/city/Traffic.h"
#include "content/frontend/RobotData.h"
#include "content/gameplay/AirBattle.h"
#include "content/gameplay/Battles.h"
#include "content/gameplay/LevelData.h"
#include "content/tutorial/Tutorial.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::string dataDir;

// The robots are read from the data directory by name, so their text goes through a file.
void ReadRobots(const std::string& text) {
    std::ofstream(dataDir + "/robots.json", std::ios::binary | std::ios::trunc) << text;
    (void)content::LoadRobots();
}

void Refused(const std::string& name, const std::function<void()>& read) {
    try {
        read();
    } catch (const content::DataError& e) {
        FUZZ_CHECK(std::string(e.what()).rfind(name + ": ", 0) == 0,
                   "a data error that does not name its file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mechshift-fuzz-data-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dataDir = tmpl;
    setenv("MECHSHIFT_DATA", dataDir.c_str(), 1);
    std::atexit([] { std::filesystem::remove_all(dataDir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    using content::DataFile;
    const std::pair<const char*, std::function<void(const DataFile&)>> readers[] = {
        {"levels.json", [](const DataFile& f) { (void)content::ReadLevelRecords(f); }},
        {"traffic.json", [](const DataFile& f) { (void)content::ReadTrafficPlan(f); }},
        {"tutorial.json", [](const DataFile& f) { (void)content::ReadTutorialData(f); }},
        {"air.json", [](const DataFile& f) { (void)content::ReadAirData(f); }},
        {"battles.json", [](const DataFile& f) { (void)content::ReadBattles(f); }},
    };
    for (const auto& [name, read] : readers)
        Refused(name, [&, name = std::string(name), read = read] { read(DataFile::FromString(name, text)); });
    Refused("robots.json", [&] { ReadRobots(text); });
    return 0;
}
