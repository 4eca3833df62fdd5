// The store's values as a damaged or edited prefs.sqlite holds them. The input is rows, one a line:
// "TYPE KIND KEY=VALUE", TYPE the store's type column (0 int, 1 float, 2 string, or anything else),
// KIND how VALUE is kept in SQLite (i integer, f real, t text, b blob, n null). The rows are written
// into a store file with SQLite itself; opening it then either loads every value or moves the file
// aside, and every key then reads as a value or the default, the daily clock's keys included.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "fuzz/FuzzCheck.h"
#include "game/state/DailyClock.h"

namespace fs = std::filesystem;

namespace {

std::string storeDir;

struct Row {
    int type = 0;
    char kind = 't';
    std::string key, value;
};

std::vector<Row> Rows(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line) && rows.size() < 64;) {
        Row r;
        size_t sp1 = line.find(' ');
        size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
        size_t eq = sp2 == std::string::npos ? sp2 : line.find('=', sp2 + 1);
        if (eq == std::string::npos || sp2 != sp1 + 2) continue;
        r.type = std::atoi(line.substr(0, sp1).c_str());
        r.kind = line[sp1 + 1];
        r.key = line.substr(sp2 + 1, eq - sp2 - 1);
        r.value = line.substr(eq + 1);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Writes the rows under the store's own schema, as an earlier run (or a hand edit) would have left them.
void WriteStore(const std::string& path, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(
        db,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA user_version=1;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &put,
                       nullptr);
    for (const Row& r : rows) {
        sqlite3_bind_text(put, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(put, 2, r.type);
        switch (r.kind) {
            case 'i':
                sqlite3_bind_int64(put, 3, std::strtoll(r.value.c_str(), nullptr, 10));
                break;
            case 'f':
                sqlite3_bind_double(put, 3, std::strtod(r.value.c_str(), nullptr));
                break;
            case 'b':
                sqlite3_bind_blob(put, 3, r.value.data(), static_cast<int>(r.value.size()), SQLITE_STATIC);
                break;
            case 'n':
                sqlite3_bind_null(put, 3);
                break;
            default:
                sqlite3_bind_text(put, 3, r.value.data(), static_cast<int>(r.value.size()), SQLITE_STATIC);
        }
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store syncs every write; on a memory file system that costs nothing, and the run goes ten
    // times faster.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "mechshift-fuzz-store-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    storeDir = tmpl;
    std::atexit([] { fs::remove_all(storeDir); });
    DailyClock::SetZoneOffsetForTests(3600);
    eng::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<Row> rows = Rows(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& entry : fs::directory_iterator(storeDir)) fs::remove_all(entry.path());
    WriteStore(storeDir + "/prefs.sqlite", rows);

    try {
        eng::PlayerPrefs::Open(storeDir);
    } catch (const eng::StoreError&) {
        FUZZ_CHECK(false, "a store file with odd values stopped the game instead of being moved aside");
    }
    for (const Row& r : rows) {
        (void)eng::PlayerPrefs::GetInt(r.key, 0);
        const float f = eng::PlayerPrefs::GetFloat(r.key, 0.f);
        (void)f;
        (void)eng::PlayerPrefs::GetString(r.key, "");
    }
    (void)DailyClock::ReadTime("sysString", LocalTime{DailyClock::UnixEpochTicks});
    (void)DailyClock::ReadSpan("differnce", TimeSpan::Zero());
    eng::PlayerPrefs::Close();
    return 0;
}
