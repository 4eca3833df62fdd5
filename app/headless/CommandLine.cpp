#include "app/headless/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "app/headless/ErrorLine.h"

namespace app {

namespace {

// Values are taken as text and checked here, so that every refusal reads the same way and names its
// flag, instead of depending on how the parser library words its conversions.
struct BadValue {
    // The message without its final form; ErrorLine is applied where it is caught.
    std::string line;
};

// Being [[noreturn]], it lets the helpers check first and then simply return the value.
[[noreturn]] void Refuse(const std::string& flag, const std::string& reason) {
    throw BadValue{flag + ": " + reason};
}

// The whole text must be used up: "1.5s" stops at the "s" and is refused. strtod itself accepts
// "inf" and "nan", hence the isfinite test.
double Number(const std::string& flag, const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // The C conversions set errno on failure but do not clear it on success, so an old ERANGE
    // would refuse a good value.
    errno = 0;
    double v = std::strtod(begin, &end);
    if (text.empty() || end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        Refuse(flag, Quoted(text) + " is not a number");
    return v;
}

// Both bounds are allowed. Callers choose them small enough that the result can be cast to int
// without loss.
long long Integer(const std::string& flag, const std::string& text, long long lo, long long hi) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    if (text.empty() || end == begin || *end != '\0' || errno == ERANGE)
        Refuse(flag, Quoted(text) + " is not a whole number");
    if (v < lo || v > hi)
        Refuse(flag, "must be between " + std::to_string(lo) + " and " + std::to_string(hi) + " (got " +
                         Quoted(text) + ")");
    return v;
}

// The largest value is 18446744073709551615; one more sets ERANGE and is refused.
uint64_t Unsigned(const std::string& flag, const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(begin, &end, 10);
    // strtoull accepts a sign and wraps negative values around; a seed is written as digits only.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || *end != '\0' ||
        errno == ERANGE)
        Refuse(flag, Quoted(text) + " is not an unsigned 64-bit number");
    return v;
}

// Strips trailing newlines and spaces so that the "(see --help)" hint can follow directly on the
// parser's message.
std::string OneLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Shorter frames than this would take a run of a few seconds millions of frames, and at 1e-300 the
// clock would never move at all.
constexpr double kShortestFrame = 0.001;

}  // namespace

bool DisplayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        // A variable set to an empty string counts as unset.
        if (v && *v) return true;
    }
    // SDL's offscreen driver renders through Mesa's EGL with no display at all (the demo's
    // screenshots on a machine without one).
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    AppOptions& o = result.options;

    CLI::App cli{"Mechshift: a robot that turns into a ground car and a flying car, and the city it defends.",
                 "mechshift"};
    cli.set_version_flag("--version", kVersionLine, "Print the version and exit");
    cli.footer(kExitStatuses);

    std::string dt, seed, until, level, robot, size, at, skill, seeds, levels, jobs, graphics;
    bool autoplay = false, balance = false;
    bool headless = false, fullscreen = false, windowed = false, demo = false, gles = false;

    cli.add_flag("--headless", headless, "Run without a window, on a fixed frame time");
    cli.add_option("--dt", dt, "Headless frame time in seconds (default 1/60; from 0.001 to 1/3)")
        ->type_name("SECONDS");
    cli.add_option("--seed", seed, "Seed of the random generator (default: a fresh one, printed at the end)")
        ->type_name("N");
    cli.add_option("--data-dir", o.dataDir,
                   "Directory of the saved progress (default $XDG_DATA_HOME/mechshift)")
        ->type_name("DIR");
    cli.add_option("--until", until, "Stop after this many seconds of real (unscaled) time")
        ->type_name("SECONDS");
    cli.add_option("--script", o.scriptFile, "Play the timed input script FILE (docs/script-format.md)")
        ->type_name("FILE");
    cli.add_option("--trace", o.traceFile, "Write the trace of the run to FILE (docs/trace-format.md)")
        ->type_name("FILE");
    auto* levelOpt =
        cli.add_option("--level", level, "Start straight into level N (0-based), or the tutorial")
            ->type_name("N");
    cli.add_option("--robot", robot, "With --level: play robot R")->type_name("R")->needs(levelOpt);
    auto* fullOpt = cli.add_flag("--fullscreen", fullscreen, "Open the window full screen");
    cli.add_flag("--windowed", windowed, "Open a window (the default)")->excludes(fullOpt);
    cli.add_option("--size", size, "Window size (default 1280x720)")->type_name("WxH");
    cli.add_option("--graphics", graphics,
                   "GRAPHICS level for this run: low, medium or high (else the option)")
        ->type_name("LEVEL");
    auto* shotOpt =
        cli.add_option("--screenshot", o.screenshotFile, "Write a PNG screenshot to FILE, then exit")
            ->type_name("FILE");
    cli.add_option("--at", at, "With --screenshot: take it after this many seconds")
        ->type_name("SECONDS")
        ->needs(shotOpt);
    cli.add_flag("--demo", demo, "Play the built-in demo");
    cli.add_flag("--gles", gles, "Draw through OpenGL ES 3.0 (the phone's API) instead of desktop OpenGL");
    cli.add_flag("--autoplay", autoplay,
                 "The player bot plays the level (with --level; headless or in a window)");
    cli.add_option(
           "--skill", skill,
           "With --autoplay: novice, average or expert (default expert); idle or rockets for the baselines")
        ->type_name("SKILL");
    auto* balanceOpt = cli.add_flag(
        "--balance", balance, "Play every level with each skill of the bot headless and print the table");
    cli.add_option("--seeds", seeds, "With --balance: seeds 1 to N of each level and skill (default 10)")
        ->type_name("N")
        ->needs(balanceOpt);
    cli.add_option("--levels", levels, "With --balance: the levels to play, such as 0-11,14 (default all)")
        ->type_name("LIST")
        ->needs(balanceOpt);
    cli.add_option("--jobs", jobs, "With --balance: processes at once (default one per core)")
        ->type_name("N")
        ->needs(balanceOpt);

    try {
        cli.parse(argc, argv);

        // A flag given with an empty value ("--until ''" from a script whose variable is unset) is a
        // mistake, never "not given".
        for (auto [flag, value] :
             {std::pair{"--dt", &dt}, std::pair{"--seed", &seed}, std::pair{"--data-dir", &o.dataDir},
              std::pair{"--until", &until}, std::pair{"--script", &o.scriptFile},
              std::pair{"--trace", &o.traceFile}, std::pair{"--level", &level}, std::pair{"--robot", &robot},
              std::pair{"--size", &size}, std::pair{"--screenshot", &o.screenshotFile},
              std::pair{"--at", &at}, std::pair{"--skill", &skill}, std::pair{"--seeds", &seeds},
              std::pair{"--levels", &levels}, std::pair{"--jobs", &jobs}, std::pair{"--graphics", &graphics}})
            if (cli.count(flag) && value->empty()) Refuse(flag, "needs a non-empty value");

        o.headless = headless;
        o.fullscreen = fullscreen;
        o.windowModeSet = fullscreen || windowed;
        o.demo = demo;
        o.gles = gles;
        o.autoplay = autoplay;
        o.balance = balance;
        if (!skill.empty()) {
            if (skill != "novice" && skill != "average" && skill != "expert" && skill != "idle" &&
                skill != "rockets")
                Refuse("--skill", Quoted(skill) + " is not a skill (novice, average or expert)");
            if (!autoplay && !balance) Refuse("--skill", "needs --autoplay");
            o.skill = skill;
        }
        if (!seeds.empty()) o.seeds = static_cast<int>(Integer("--seeds", seeds, 1, 1000));
        if (!jobs.empty()) o.jobs = static_cast<int>(Integer("--jobs", jobs, 1, 512));
        if (!levels.empty()) {
            // Numbers and ranges, each 0 to 17.
            size_t i = 0;
            while (i <= levels.size()) {
                size_t comma = levels.find(',', i);
                std::string item =
                    levels.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
                size_t dash = item.find('-', 1);
                std::string a = dash == std::string::npos ? item : item.substr(0, dash);
                std::string b = dash == std::string::npos ? item : item.substr(dash + 1);
                if (Integer("--levels", a, 0, 17) > Integer("--levels", b, 0, 17))
                    Refuse("--levels", "a range runs upwards (got " + Quoted(item) + ")");
                if (comma == std::string::npos) break;
                i = comma + 1;
            }
            o.levels = levels;
        }
        if (!dt.empty()) {
            o.dt = Number("--dt", dt);
            // The engine caps a frame at 1/3 s; a longer fixed step would silently run slower than asked.
            if (!(o.dt >= kShortestFrame - 1e-12) || o.dt > 1.0 / 3.0 + 1e-9)
                Refuse("--dt", "must be from 0.001 to 1/3 s (got " + Quoted(dt) + ")");
        }
        if (!seed.empty()) {
            o.seed = Unsigned("--seed", seed);
            o.seedSet = true;
        }
        if (!until.empty()) {
            o.until = Number("--until", until);
            if (*o.until < 0) Refuse("--until", "must not be negative (got " + Quoted(until) + ")");
        }
        if (level == "tutorial")
            o.tutorial = true;
        else if (!level.empty())
            o.level = static_cast<int>(Integer("--level", level, 0, 9999));
        if (!robot.empty()) o.robot = static_cast<int>(Integer("--robot", robot, 0, 99));
        if (!size.empty()) {
            auto x = size.find_first_of("xX");
            if (x == std::string::npos)
                Refuse("--size", "expected WxH such as 1280x720 (got " + Quoted(size) + ")");
            o.width = static_cast<int>(Integer("--size", size.substr(0, x), 1, 16384));
            o.height = static_cast<int>(Integer("--size", size.substr(x + 1), 1, 16384));
            o.sizeSet = true;
        }
        if (!graphics.empty()) {
            const char* const kLevels[] = {"low", "medium", "high"};
            for (int i = 0; i < 3; ++i)
                if (graphics == kLevels[i]) o.graphics = i;
            if (o.graphics < 0)
                Refuse("--graphics", "expected low, medium or high (got " + Quoted(graphics) + ")");
        }
        if (!at.empty()) {
            o.screenshotAt = Number("--at", at);
            if (o.screenshotAt < 0) Refuse("--at", "must not be negative (got " + Quoted(at) + ")");
        }
        if (autoplay && !o.level && !o.tutorial)
            Refuse("--autoplay", "needs --level N (or --level tutorial), the level to play");
        if (autoplay && demo) Refuse("--autoplay", "cannot play the demo's script as well");
        if (autoplay && !o.scriptFile.empty()) Refuse("--autoplay", "cannot play a script as well");
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.output = cli.help();
    } catch (const CLI::CallForVersion&) {
        result.exitCode = 0;
        result.output = std::string(kVersionLine) + "\n";
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.output = ErrorLine(OneLine(e.what()) + " (see --help)");
    } catch (const BadValue& e) {
        result.exitCode = 2;
        result.output = ErrorLine(e.line);
    }
    return result;
}

}  // namespace app
