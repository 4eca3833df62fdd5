// The command line: what the flags set, and that every refusal is status 2 with one line naming the flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/CommandLine.h"

namespace {

app::CommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "mechshift");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(CommandLine, FlagsFillTheOptions) {
    auto cl = Parse({"--headless",   "--dt",     "0.02",         "--seed",  "18446744073709551615",
                     "--data-dir",   "/tmp/d",   "--until",      "12.5",    "--script",
                     "s.txt",        "--trace",  "t.jsonl",      "--level", "3",
                     "--robot",      "2",        "--fullscreen", "--size",  "800x600",
                     "--screenshot", "shot.png", "--at",         "4",       "--demo"});
    ASSERT_TRUE(cl.run()) << cl.output;
    const app::AppOptions& o = cl.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_TRUE(o.seedSet);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.until, 12.5);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.robot, 2);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.screenshotFile, "shot.png");
    EXPECT_DOUBLE_EQ(o.screenshotAt, 4.0);
    EXPECT_TRUE(o.demo);
}

TEST(CommandLine, DefaultsAndTheLargestFrameTime) {
    auto cl = Parse({});
    ASSERT_TRUE(cl.run());
    EXPECT_DOUBLE_EQ(cl.options.dt, 1.0 / 60.0);
    EXPECT_FALSE(cl.options.seedSet);
    EXPECT_FALSE(cl.options.until);
    EXPECT_FALSE(cl.options.level);

    // 1/3 s is the engine's frame cap and still allowed, written as decimals.
    EXPECT_TRUE(Parse({"--dt", "0.3333333333"}).run());
    // The shortest frame allowed.
    EXPECT_TRUE(Parse({"--dt", "0.001"}).run());
}

TEST(CommandLine, TheBotAndTheBalanceRun) {
    auto cl = Parse({"--headless", "--autoplay", "--level", "4", "--skill", "novice"});
    ASSERT_TRUE(cl.run()) << cl.output;
    EXPECT_TRUE(cl.options.autoplay);
    EXPECT_EQ(cl.options.skill, "novice");
    EXPECT_EQ(Parse({"--autoplay", "--level", "4"}).options.skill, "expert");
    cl = Parse({"--headless", "--autoplay", "--level", "tutorial", "--skill", "rockets"});
    ASSERT_TRUE(cl.run()) << cl.output;
    EXPECT_TRUE(cl.options.tutorial);
    EXPECT_FALSE(cl.options.level.has_value());
    EXPECT_EQ(cl.options.skill, "rockets");
    cl = Parse({"--balance", "--seeds", "3", "--levels", "0-3,12,17", "--jobs", "4"});
    ASSERT_TRUE(cl.run()) << cl.output;
    EXPECT_TRUE(cl.options.balance);
    EXPECT_EQ(cl.options.seeds, 3);
    EXPECT_EQ(cl.options.levels, "0-3,12,17");
    EXPECT_EQ(cl.options.jobs, 4);
}

TEST(CommandLine, VersionAndHelpExitZero) {
    auto v = Parse({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.output, "mechshift 0.1.0\n");
    auto h = Parse({"--help"});
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.output.find("--headless"), std::string::npos);
    // Every status the executable can end with is explained.
    for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  "})
        EXPECT_NE(h.output.find(status), std::string::npos) << status;
}

TEST(CommandLine, BadFlagsExitTwoWithOneLineNamingTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string names;  // must appear in the line
    };
    const std::vector<Case> cases = {
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "-0.01"}, "--dt"},
        {{"--dt", "0.34"}, "--dt"},
        {{"--dt", "abc"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--dt"}, "--dt"},
        {{"--until", "-1"}, "--until"},
        {{"--seed", "-5"}, "--seed"},
        {{"--seed", "12ab"}, "--seed"},
        {{"--level", "two"}, "--level"},
        {{"--level", "-1"}, "--level"},
        {{"--robot", "1"}, "--level"},  // --robot needs --level
        {{"--size", "800"}, "--size"},
        {{"--size", "0x600"}, "--size"},
        {{"--at", "3"}, "--screenshot"},
        {{"--fullscreen", "--windowed"}, "--windowed"},
        {{"--dt", "1e-300"}, "--dt"},  // would never reach any time limit
        {{"--dt", "0.0009"}, "--dt"},
        {{"--data-dir", ""}, "--data-dir"},
        // An empty value is a mistake, not "not given" (--until '' used to run for ever).
        {{"--until", ""}, "--until"},
        {{"--dt", ""}, "--dt"},
        {{"--seed", ""}, "--seed"},
        {{"--level", ""}, "--level"},
        {{"--level", "1", "--robot", ""}, "--robot"},
        {{"--size", ""}, "--size"},
        {{"--screenshot", "s.png", "--at", ""}, "--at"},
        {{"--script", ""}, "--script"},
        {{"--trace="}, "--trace"},
        // Control characters in a refused value are shown escaped, on the one line.
        {{"--level", "3\n\x1b[2J"}, "--level: '3\\n\\e[2J' is not a whole number"},
        {{"--size", "80\rx600"}, "'80\\r'"},
        {{"--bogus\tflag"}, "--bogus\\tflag"},
        {{"stray\nword"}, "stray\\nword"},
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        // The bot and the balance run.
        {{"--autoplay", "--level", "0", "--skill", "godlike"}, "--skill: 'godlike' is not a skill"},
        {{"--autoplay", "--level", "0", "--skill", ""}, "--skill"},
        {{"--skill", "novice"}, "--skill: needs --autoplay"},
        {{"--autoplay"}, "--autoplay: needs --level"},
        {{"--autoplay", "--level", "0", "--script", "s.txt"}, "--autoplay"},
        {{"--seeds", "3"}, "--balance"},
        {{"--balance", "--seeds", "0"}, "--seeds"},
        {{"--balance", "--levels", "18"}, "--levels"},
        {{"--balance", "--levels", "5-2"}, "--levels: a range runs upwards"},
        {{"--balance", "--levels", "3,x"}, "--levels"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        auto cl = Parse(c.args);
        EXPECT_EQ(cl.exitCode, 2) << shown;
        EXPECT_NE(cl.output.find(c.names), std::string::npos) << shown << "-> " << cl.output;
        ASSERT_FALSE(cl.output.empty()) << shown;
        EXPECT_EQ(cl.output.find('\n'), cl.output.size() - 1) << shown << "-> " << cl.output;
        for (size_t i = 0; i + 1 < cl.output.size(); ++i)
            EXPECT_GE(static_cast<unsigned char>(cl.output[i]), 0x20) << shown << "-> " << cl.output;
    }
}
