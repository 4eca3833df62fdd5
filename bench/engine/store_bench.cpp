#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/PlayerPrefs.h"

namespace {

// A store file in a fresh temporary directory for the length of one benchmark.
class TempStore {
  public:
    TempStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mechshift-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        eng::PlayerPrefs::Open(dir_);
    }
    ~TempStore() {
        eng::PlayerPrefs::Close();
        std::filesystem::remove_all(dir_);
    }

  private:
    std::string dir_;
};

}  // namespace

// One set: the in-memory update plus the synced write-through to the file.
static void BM_SetInt(benchmark::State& state) {
    TempStore store;
    int32_t coins = 0;
    for (auto _ : state) eng::PlayerPrefs::SetInt("coins", ++coins);
}
BENCHMARK(BM_SetInt);

// One read, served from memory.
static void BM_GetInt(benchmark::State& state) {
    TempStore store;
    eng::PlayerPrefs::SetInt("coins", 1000);
    for (auto _ : state) benchmark::DoNotOptimize(eng::PlayerPrefs::GetInt("coins", 0));
}
BENCHMARK(BM_GetInt);
