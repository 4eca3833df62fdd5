// What a store write costs the frame thread, against SQLite's own insert of the same row in the same
// run, and what a settings-slider drag writes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Slider.h"

namespace {

std::string MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mechshift-bench-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// A store file in a fresh temporary directory for the length of one benchmark.
class TempStore {
  public:
    TempStore() : dir_(MakeTempDir()) { eng::PlayerPrefs::Open(dir_); }
    ~TempStore() {
        eng::PlayerPrefs::Close();
        std::filesystem::remove_all(dir_);
    }

  private:
    std::string dir_;
};

// A bare SQLite database with the store's table and journal, synced as `synchronous` says.
class BareDb {
  public:
    explicit BareDb(const char* synchronous) : dir_(MakeTempDir()) {
        sqlite3_open((dir_ + "/bare.sqlite").c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db_,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                     "WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 0, ?2)", -1, &put_,
                           nullptr);
    }
    ~BareDb() {
        sqlite3_finalize(put_);
        sqlite3_close_v2(db_);
        std::filesystem::remove_all(dir_);
    }
    void Put(int32_t v) {
        sqlite3_bind_text(put_, 1, "coins", 5, SQLITE_STATIC);
        sqlite3_bind_int(put_, 2, v);
        sqlite3_step(put_);
        sqlite3_reset(put_);
    }

  private:
    std::string dir_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
};

}  // namespace

// One set as the frame thread pays for it: the in-memory update and the commit, with the store's
// sync thread checkpointing to the disk behind it.
static void BM_StoreSetInt(benchmark::State& state) {
    TempStore store;
    int32_t coins = 0;
    for (auto _ : state) eng::PlayerPrefs::SetInt("coins", ++coins);
}
BENCHMARK(BM_StoreSetInt);

// SQLite's own insert of the same row, committed the same way (WAL, synchronous=NORMAL)...
static void BM_SqliteInsertNormal(benchmark::State& state) {
    BareDb db("NORMAL");
    int32_t coins = 0;
    for (auto _ : state) db.Put(++coins);
}
BENCHMARK(BM_SqliteInsertNormal);

// ...and with an fsync per commit (synchronous=FULL), what a set cost the frame thread before.
static void BM_SqliteInsertFull(benchmark::State& state) {
    BareDb db("FULL");
    int32_t coins = 0;
    for (auto _ : state) db.Put(++coins);
}
BENCHMARK(BM_SqliteInsertFull);

// One read, served from memory.
static void BM_GetInt(benchmark::State& state) {
    TempStore store;
    eng::PlayerPrefs::SetInt("coins", 1000);
    for (auto _ : state) benchmark::DoNotOptimize(eng::PlayerPrefs::GetInt("coins", 0));
}
BENCHMARK(BM_GetInt);

// A settings-slider drag of 100 mouse-motion events, wired as the settings dialog wires it: the
// change listener applies the volume, the commit listener stores it. Reports the store writes per
// drag (1: on release) and the time per motion event.
static void BM_SliderDrag(benchmark::State& state) {
    TempStore store;
    eng::SceneManager::Register(
        "SliderBench", [](eng::Scene&) { eng::GameObject::Create("Music")->AddComponent<eng::Slider>(); });
    eng::Engine::ResetForTests();
    eng::SceneManager::LoadNow("SliderBench");
    auto* slider = eng::GameObject::Find("Music")->GetComponent<eng::Slider>();
    float heard = 0.f;
    int64_t writes = 0;
    slider->AddListener("settings.MusicSliderValueChanged", [&](float v) { heard = v; });
    slider->AddCommitListener("settings.MusicSliderCommitted", [&](float v) {
        eng::PlayerPrefs::SetFloat("musicValue", v);
        ++writes;
    });
    constexpr int kMotions = 100;
    eng::PointerEvent e;
    e.rect = {0.f, 0.f, 620.f, 56.f};
    int64_t drags = 0;
    for (auto _ : state) {
        e.position = {10.f, 28.f};
        slider->OnPointerDown(e);
        for (int i = 0; i < kMotions; ++i) {
            e.position.x = 10.f + static_cast<float>((i * 37 + drags) % 600);
            slider->OnDrag(e);
        }
        slider->OnPointerUp(e);
        ++drags;
    }
    benchmark::DoNotOptimize(heard);
    state.counters["writes_per_drag"] = static_cast<double>(writes) / static_cast<double>(drags);
    state.counters["per_motion"] = benchmark::Counter(
        static_cast<double>(drags * kMotions), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    eng::SceneManager::Unload();
}
BENCHMARK(BM_SliderDrag);
