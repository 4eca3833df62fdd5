// Starts of the game as a player gets them, each a fresh process of the real executable: headless to
// the interactive menu, and in a window to the first picture and to the menu; a first launch against
// a warm start, headless and in a window; and the peak memory
// (the child's maximum resident set) of a windowed run in the menu and in level 3. The asset cache
// is made by one run before the timed ones, as the player's first start makes it. The window
// benchmarks skip without a display.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;  // the child's user and system time
    double peakMb = 0;
};

// Runs the game with `args` (stdout and stderr dropped) and waits for it.
Run RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string exe = MECHSHIFT_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        std::FILE* null = std::fopen("/dev/null", "w");
        if (null) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run r;
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    auto secs = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    r.cpuSeconds = secs(usage.ru_utime) + secs(usage.ru_stime);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

std::string DataDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / ("mechshift-bench-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Every run starts as a first launch (the consent dialog, the welcome bonus) with the asset cache
// that the first one made: all but the cache and the script go.
void FreshProfile(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "cache" && e.path().filename() != "play.txt") fs::remove_all(e.path());
}

void Timed(benchmark::State& state, const std::vector<std::string>& args) {
    const std::string& dir = args[std::find(args.begin(), args.end(), "--data-dir") - args.begin() + 1];
    if (!RunGame(args).ok) {  // the first start makes the asset cache
        state.SkipWithError("the game did not run");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        FreshProfile(dir);
        Run r = RunGame(args);
        if (!r.ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakMb);
    }
    state.counters["peak_MB"] = peak;
}

// The splash loads "GamePlay" after 0.1 s; at 0.12 s the consent dialog over the menu takes clicks.
void BM_ColdStartHeadlessToMenu(benchmark::State& state) {
    std::string dir = DataDir("headless");
    Timed(state, {"--headless", "--seed", "1", "--data-dir", dir, "--until", "0.12"});
    fs::remove_all(dir);
}
BENCHMARK(BM_ColdStartHeadlessToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The window's first frame is shown, then the run ends.
void BM_ColdStartWindowFirstPicture(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    std::string dir = DataDir("first");
    Timed(state, {"--seed", "1", "--data-dir", dir, "--until", "0.001"});
    fs::remove_all(dir);
}
BENCHMARK(BM_ColdStartWindowFirstPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Real time in a window: the splash's 0.1 s, then the menu's first frame.
void BM_ColdStartWindowToMenu(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    std::string dir = DataDir("menu");
    Timed(state, {"--seed", "1", "--data-dir", dir, "--until", "0.12"});
    fs::remove_all(dir);
}
BENCHMARK(BM_ColdStartWindowToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Peak memory of a windowed run: 10 s of the menu and its backdrop's opening, or level 3 (0-based)
// played for 20 s after consent and the objective.
void BM_WindowPeakMemory(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    const bool level = state.range(0) != 0;
    std::string dir = DataDir(level ? "level" : "menu-rss");
    std::vector<std::string> args = {"--seed", "1", "--data-dir", dir, "--until", level ? "20" : "10"};
    if (level) {
        std::string script = dir + "/play.txt";
        std::ofstream(script) << "at 0.5 click ConsentScript.YesClicked\n"
                                 "at 0.6 wait ObjectiveDialogueHandler.OkButtonClicked 30\n"
                                 "at 0.7 click ObjectiveDialogueHandler.OkButtonClicked\n"
                                 "at 0.8 axis Vertical_Touch 0.8\n";
        args.insert(args.end(), {"--level", "3", "--script", script});
    }
    Timed(state, args);
    fs::remove_all(dir);
}
BENCHMARK(BM_WindowPeakMemory)
    ->ArgName("level3")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A first launch (a fresh data directory: no saved progress and no asset cache, as the demo, the
// tests and every scripted run with its own --data-dir start) against a warm start (the cache the
// last start left), taken in turns in the same run so both see the same machine. Reported: medians
// of wall and CPU time of each, and first launch over warm start for both.
void FirstAgainstWarm(benchmark::State& state, std::vector<std::string> args) {
    std::string dir = DataDir(args.front() == "--headless" ? "first-headless" : "first-window");
    args.insert(args.end(), {"--data-dir", dir});
    std::array<std::vector<double>, 2> wall, cpu;  // [0] first launch, [1] warm start
    for (auto _ : state) {
        for (int kind = 0; kind < 2; ++kind) {
            if (kind == 0) fs::remove_all(fs::path(dir) / "cache");
            FreshProfile(dir);
            Run r = RunGame(args);
            if (!r.ok) {
                state.SkipWithError("the game did not run");
                return;
            }
            wall[kind].push_back(r.seconds);
            cpu[kind].push_back(r.cpuSeconds);
        }
        state.SetIterationTime(wall[0].back());
    }
    const double w0 = Median(wall[0]), w1 = Median(wall[1]), c0 = Median(cpu[0]), c1 = Median(cpu[1]);
    state.counters["first_ms"] = w0 * 1e3;
    state.counters["warm_ms"] = w1 * 1e3;
    state.counters["first_cpu_ms"] = c0 * 1e3;
    state.counters["warm_cpu_ms"] = c1 * 1e3;
    state.counters["x_warm"] = w1 > 0 ? w0 / w1 : 0;
    state.counters["x_warm_cpu"] = c1 > 0 ? c0 / c1 : 0;
    fs::remove_all(dir);
}

// Headless to the consent dialog over the menu (0.12 s of game time).
void BM_FirstLaunchHeadlessAgainstWarm(benchmark::State& state) {
    FirstAgainstWarm(state, {"--headless", "--seed", "1", "--until", "0.12"});
}
BENCHMARK(BM_FirstLaunchHeadlessAgainstWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// In a window, to the menu's first frames taking input (0.5 s of real time: the splash, the
// build of the menu, its pictures drawn and uploaded).
void BM_FirstLaunchWindowAgainstWarm(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    FirstAgainstWarm(state, {"--seed", "1", "--until", "0.5"});
}
BENCHMARK(BM_FirstLaunchWindowAgainstWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Headless peak memory in level 3 over the same 20 s, for comparison with the window.
void BM_HeadlessPeakMemory(benchmark::State& state) {
    std::string dir = DataDir("headless-rss");
    std::string script = dir + "/play.txt";
    std::ofstream(script) << "at 0.5 click ConsentScript.YesClicked\n"
                             "at 0.6 wait ObjectiveDialogueHandler.OkButtonClicked 30\n"
                             "at 0.7 click ObjectiveDialogueHandler.OkButtonClicked\n";
    Timed(state, {"--headless", "--seed", "1", "--data-dir", dir, "--until", "20", "--level", "3", "--script",
                  script});
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
