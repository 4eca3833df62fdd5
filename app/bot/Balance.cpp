#include "app/bot/Balance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "app/platform/Process.h"

namespace bot {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSkills[] = {"novice", "average", "expert", "idle", "rockets"};
// The baselines, who never aim: in the tables of their own.
bool Baseline(const std::string& skill) {
    return skill == "idle" || skill == "rockets";
}
constexpr int kFirstBattle = 12, kLastLevel = 17;

struct Job {
    int level = 0;
    std::string skill;
    int seed = 0;
    fs::path dir;
    long pid = -1;
    // From the child's "autoplay:" line.
    bool done = false, won = false, failed = false;
    double at = 0.0, played = 0.0;
    float armour = 0.f;
    int kills = 0, waves = 0;
};

std::vector<int> Levels(const std::string& list) {
    std::vector<int> out;
    if (list.empty()) {
        for (int l = 0; l <= kLastLevel; ++l) out.push_back(l);
        return out;
    }
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        const size_t dash = item.find('-', 1);
        const int a = std::stoi(item.substr(0, dash));
        const int b = dash == std::string::npos ? a : std::stoi(item.substr(dash + 1));
        for (int l = a; l <= b; ++l)
            if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
    }
    return out;
}

bool Start(Job& j, const std::string& self) {
    fs::create_directories(j.dir);
    const std::string level = std::to_string(j.level), seed = std::to_string(j.seed);
    const std::string data = (j.dir / "data").string(), log = (j.dir / "out.txt").string();
    std::vector<std::string> args = {self,    "--headless", "--autoplay", "--level",    level, "--skill",
                                     j.skill, "--seed",     seed,         "--data-dir", data};
    platform::ProcessStart start;
    start.argv = std::move(args);
    start.stdoutFile = log;
    start.quietErrors = true;
    std::string why;
    j.pid = platform::StartProcess(start, why);
    return j.pid > 0;
}

void Read(Job& j) {
    std::ifstream in(j.dir / "out.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("autoplay: ", 0) != 0) continue;
        char how[16] = {0};
        int level = 0;
        if (std::sscanf(
                line.c_str(),
                "autoplay: level %d %15s at %lf s, armour lost %f, kills %d, waves cleared %d, played %lf s",
                &level, how, &j.at, &j.armour, &j.kills, &j.waves, &j.played) == 7) {
            j.done = true;
            j.won = std::string(how) == "won";
            j.failed = std::string(how) == "failed";
        }
    }
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::string Cell(double v, int decimals, const char* unit = "") {
    if (v < 0.0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f%s", decimals, v, unit);
    return buf;
}

}  // namespace

int RunBalance(const app::AppOptions& options, const std::string& self, std::ostream& out,
               std::ostream& err) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<int> levels = Levels(options.levels);
    const int seeds = std::max(1, options.seeds);
    const int jobsAtOnce =
        options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    char tmpl[] = "/tmp/mechshift-balance-XXXXXX";
    if (!mkdtemp(tmpl)) {
        err << "mechshift: --balance: cannot make a working directory in /tmp\n";
        return 1;
    }
    const fs::path root = tmpl;

    // The longest runs first (battles, then the story's end), so the last process to finish is short.
    std::vector<Job> jobs;
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = levels.rbegin(); it != levels.rend(); ++it)
            for (const char* skill : kSkills)
                for (int seed = 1; seed <= seeds; ++seed) {
                    const bool battle = *it >= kFirstBattle;
                    if ((pass == 0) != battle) continue;
                    if (battle && std::string(skill) == "rockets") continue;  // the story's check
                    Job j;
                    j.level = *it;
                    j.skill = skill;
                    j.seed = seed;
                    j.dir = root / (std::to_string(*it) + "-" + skill + "-" + std::to_string(seed));
                    jobs.push_back(j);
                }

    size_t next = 0, running = 0, finished = 0;
    std::map<long, size_t> byPid;
    while (finished < jobs.size()) {
        while (running < static_cast<size_t>(jobsAtOnce) && next < jobs.size()) {
            Job& j = jobs[next++];
            if (!Start(j, self)) {
                err << "mechshift: --balance: cannot start " << self << "\n";
                ++finished;
                continue;
            }
            byPid[j.pid] = next - 1;
            ++running;
        }
        const long pid = platform::WaitProcess(-1, true).pid;
        if (pid < 0) break;
        auto it = byPid.find(pid);
        if (it == byPid.end()) continue;
        Read(jobs[it->second]);
        byPid.erase(it);
        --running;
        ++finished;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // The table.
    auto of = [&](int level, const std::string& skill) {
        std::vector<const Job*> v;
        for (const Job& j : jobs)
            if (j.level == level && j.skill == skill && j.done) v.push_back(&j);
        return v;
    };
    out << "Balance: " << seeds << " seeds a level and skill, " << jobs.size() << " runs, " << jobsAtOnce
        << " at once, " << Cell(wall, 1, " s") << "\n\n";
    out << "| level | skill | won | median time to win | armour lost a minute | kills a minute |\n";
    out << "|---|---|---|---|---|---|\n";
    for (int level : levels) {
        if (level >= kFirstBattle) continue;
        for (const char* skill : kSkills) {
            if (Baseline(skill)) continue;
            auto v = of(level, skill);
            int won = 0;
            std::vector<double> times;
            double armour = 0.0, kills = 0.0, minutes = 0.0;
            for (const Job* j : v) {
                if (j->won) ++won, times.push_back(j->at);
                armour += j->armour;
                kills += j->kills;
                minutes += std::max(j->played, 1.0) / 60.0;
            }
            out << "| " << level << " | " << skill << " | " << won << "/" << v.size() << " | "
                << Cell(Median(times), 1, " s") << " | " << Cell(minutes > 0 ? armour / minutes : -1, 1)
                << " | " << Cell(minutes > 0 ? kills / minutes : -1, 2) << " |\n";
        }
    }
    out << "\n| battle | skill | median waves cleared | median time survived | armour lost a minute | kills "
           "a minute |\n";
    out << "|---|---|---|---|---|---|\n";
    for (int level : levels) {
        if (level < kFirstBattle) continue;
        for (const char* skill : kSkills) {
            if (Baseline(skill)) continue;
            auto v = of(level, skill);
            std::vector<double> waves, times;
            double armour = 0.0, kills = 0.0, minutes = 0.0;
            for (const Job* j : v) {
                waves.push_back(j->waves);
                times.push_back(j->played);
                armour += j->armour;
                kills += j->kills;
                minutes += std::max(j->played, 1.0) / 60.0;
            }
            out << "| " << level << " | " << skill << " | " << Cell(Median(waves), 1) << " | "
                << Cell(Median(times), 1, " s") << " | " << Cell(minutes > 0 ? armour / minutes : -1, 1)
                << " | " << Cell(minutes > 0 ? kills / minutes : -1, 2) << " |\n";
        }
    }
    out << "\n| level | idle player: won | median time to fail | rockets alone: won |\n|---|---|---|---|\n";
    for (int level : levels) {
        auto v = of(level, "idle");
        int won = 0;
        std::vector<double> times;
        for (const Job* j : v) {
            if (j->won) ++won;
            if (j->failed) times.push_back(j->at);
        }
        std::string rockets = "-";
        if (level < kFirstBattle) {
            auto r = of(level, "rockets");
            int rw = 0;
            for (const Job* j : r) rw += j->won;
            rockets = std::to_string(rw) + "/" + std::to_string(r.size());
        }
        out << "| " << level << " | " << won << "/" << v.size() << " | " << Cell(Median(times), 1, " s")
            << " | " << rockets << " |\n";
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}

}  // namespace bot
