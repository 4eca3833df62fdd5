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
#include <vector>

#include "content/Data.h"
#include "content/GamePlayScene.h"
#include "content/city/Traffic.h"
#include "content/frontend/RobotData.h"
#include "content/frontend/Screens.h"
#include "content/gameplay/AirBattle.h"
#include "content/gameplay/Battles.h"
#include "content/gameplay/LevelData.h"
#include "content/gameplay/Missions.h"
#include "content/tutorial/Tutorial.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

std::string dataDir;
std::vector<content::LevelRecord> levels;

// Readers that find their file in the data directory by name read the input from there; the
// shipped file goes back afterwards, so the other readers see the real data.
void FromDataDir(const std::string& name, const std::string& text, const std::function<void()>& read) {
    const fs::path path = fs::path(dataDir) / name;
    const fs::path kept = fs::path(dataDir) / (name + ".shipped");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    try {
        read();
    } catch (...) {
        fs::copy_file(kept, path, fs::copy_options::overwrite_existing);
        throw;
    }
    fs::copy_file(kept, path, fs::copy_options::overwrite_existing);
}

// The missions are built into the level records they name, so they get a level handler holding a
// record for every shipped level, as the gameplay scene has.
void BuildMissions(const content::DataFile& file) {
    eng::Engine::ResetForTests();
    content::GamePlayRefs refs;
    eng::SceneManager::Register("fuzz-missions", [&refs](eng::Scene&) {
        refs.levelHandler = eng::GameObject::Create("LevelHandler");
        for (const content::LevelRecord& r : levels)
            content::AddRescueRoute(
                eng::GameObject::Create("Level" + std::to_string(r.level), refs.levelHandler), r);
    });
    eng::SceneManager::LoadNow("fuzz-missions");
    struct Unload {
        ~Unload() { eng::SceneManager::Unload(); }
    } unload;
    content::BuildMissions(refs, file);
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
    // A copy of the shipped data, in which an input stands in for one file at a time.
    const std::string shipped = content::DataFile::Directory();
    std::string tmpl = (fs::temp_directory_path() / "mechshift-fuzz-data-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dataDir = tmpl;
    for (const auto& entry : fs::directory_iterator(shipped)) {
        fs::copy_file(entry.path(), fs::path(dataDir) / entry.path().filename());
        fs::copy_file(entry.path(), fs::path(dataDir) / (entry.path().filename().string() + ".shipped"));
    }
    setenv("MECHSHIFT_DATA", dataDir.c_str(), 1);
    levels = content::LoadLevelRecords();
    eng::Log::SetStderr(false);
    std::atexit([] { fs::remove_all(dataDir); });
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
    Refused("missions.json", [&] { BuildMissions(DataFile::FromString("missions.json", text)); });
    Refused("robots.json", [&] { FromDataDir("robots.json", text, [] { (void)content::LoadRobots(); }); });
    Refused("frontend.json",
            [&] { FromDataDir("frontend.json", text, [] { (void)content::LoadFrontEndSettings(); }); });
    return 0;
}
