// The headless run end to end: time limit, summary, scripts and the store lock.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessRunner.h"
#include "app/headless/Script.h"
#include "app/headless/Session.h"
#include "content/Data.h"
#include "content/Scenes.h"
#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "sdk/AdMediation.h"

namespace fs = std::filesystem;

namespace {

class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Engine::ResetForTests();
        dir_ = fs::path(testing::TempDir()) /
               ("runner-" + std::to_string(getpid()) + "-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        options_.headless = true;
        options_.seed = 7;
        options_.seedSet = true;
        options_.dataDir = (dir_ / "data").string();
    }
    void TearDown() override {
        eng::Engine::ResetForTests();
        eng::Commands::Unregister("ad");
        sdk::AdMediation::ResetForTests();
        fs::remove_all(dir_);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        std::ofstream(path) << text;
        return path;
    }
    int Run() {
        out_.str("");
        err_.str("");
        return app::RunHeadless(options_, out_, err_);
    }

    fs::path dir_;
    app::AppOptions options_;
    std::ostringstream out_, err_;
};

}  // namespace

TEST_F(HeadlessRun, StopsAtTheTimeLimitAndSumsUp) {
    options_.until = 2.0;
    options_.traceFile = (dir_ / "run.jsonl").string();
    EXPECT_EQ(Run(), 0) << err_.str();
    EXPECT_EQ(out_.str(),
              "mechshift: 120 frames, 2.00 s game time, 2.00 s real time; scenes: Splash, GamePlay; seed 7; "
              "time limit\n");
    std::ifstream trace(options_.traceFile);
    std::string first;
    std::getline(trace, first);
    EXPECT_NE(first.find("\"kind\":\"scene\""), std::string::npos) << first;
}

TEST_F(HeadlessRun, ScriptDrivesTheSceneUntilQuit) {
    options_.until = 60.0;
    options_.dt = 0.1;
    // From the splash into the game's main menu, on to level selection, then out.
    options_.scriptFile = Write("quit.script",
                                "at 0.5 click MainMenuHandler.PlayButtonClicked\n"
                                "at 0.5 ad available 0   # the ad stand-in answers\n"
                                "at 1 quit\n");
    options_.traceFile = (dir_ / "run.jsonl").string();
    EXPECT_EQ(Run(), 0) << err_.str();
    EXPECT_NE(out_.str().find("mechshift: 10 frames, 1.00 s game time"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("; quit"), std::string::npos) << out_.str();
    std::ifstream trace(options_.traceFile);
    bool levelSelectionShown = false;
    for (std::string line; std::getline(trace, line);)
        if (line.find("\"kind\":\"activate\"") != std::string::npos &&
            line.find("\"path\":\"LevelSelection\"") != std::string::npos)
            levelSelectionShown = true;
    EXPECT_TRUE(levelSelectionShown);
}

TEST_F(HeadlessRun, BadScriptsExitTwoWithOneLine) {
    options_.until = 5.0;
    options_.scriptFile = Write("bad.script", "at 0 quit\nat 1 jump\n");
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(err_.str(), "mechshift: " + options_.scriptFile + ":2: unknown command 'jump'\n");
    EXPECT_TRUE(out_.str().empty());  // refused before the first frame

    // A directory is not a script (it used to run as an empty one and exit 0).
    options_.scriptFile = dir_.string();
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(err_.str(), "mechshift: " + dir_.string() + ": is a directory, not a script file\n");

    // A word with control characters is quoted escaped, and the error stays one line.
    options_.scriptFile = Write("escape.script", "at 1 jump\x1b[2J\n");
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(err_.str(), "mechshift: " + options_.scriptFile + ":1: unknown command 'jump\\e[2J'\n");

    // A failure that only shows at run time stops the run there.
    options_.scriptFile = Write("late.script", "at 0.5 click Nowhere\n");
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(err_.str(), "mechshift: " + options_.scriptFile +
                              ":1: click Nowhere: no active button matches 'Nowhere'\n");
    EXPECT_NE(out_.str().find("30 frames"), std::string::npos) << out_.str();
}

// A binding label no button of the game carries is refused once the game's scene is built, before its
// line comes up. What the bot or the input bindings press is checked the same way, and the names go
// with their owner.
TEST_F(HeadlessRun, ALabelThatNamesNoButtonFailsTheGameScene) {
    options_.until = 5.0;
    options_.scriptFile = Write("label.script",
                                "at 0.5 click MainMenuHandler.PlayButtonClicked\n"
                                "at 30 click PauseHandler.ResumeClickd#2\n");
    EXPECT_EQ(Run(), 2) << out_.str();
    EXPECT_EQ(err_.str(), "mechshift: " + options_.scriptFile +
                              ":2: 'PauseHandler.ResumeClickd' names no button of the game\n");

    options_.scriptFile.clear();
    options_.until = 2.0;
    {
        eng::Engine::ResetForTests();
        eng::NamedLabels driver;
        driver.Add("GpUiManager.flyButtonPressed", "a test driver");
        driver.Add("GpUiManager.fireButtonPressed", "a test driver");
        EXPECT_EQ(Run(), 2);
        EXPECT_EQ(err_.str(),
                  "mechshift: a test driver: 'GpUiManager.fireButtonPressed' names no button of the game\n");
    }
    eng::Engine::ResetForTests();
    EXPECT_EQ(Run(), 0) << err_.str();
    EXPECT_NE(out_.str().find("scenes: Splash, GamePlay"), std::string::npos) << out_.str();
}

TEST_F(HeadlessRun, AWaitWhoseButtonNeverComesExitsTwo) {
    options_.until = 5.0;
    options_.scriptFile = Write("wait.script", "at 0.5 wait Nowhere 1\nat 0 quit\n");
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(err_.str(),
              "mechshift: " + options_.scriptFile +
                  ":1: wait Nowhere 1: nothing to press after 1 s: no active button matches 'Nowhere'\n");
    EXPECT_NE(out_.str().find("90 frames"), std::string::npos) << out_.str();
}

// The demo waits for the screens it depends on and plays every line of its script.
TEST_F(HeadlessRun, TheDemoPlaysItsWholeScript) {
    options_.demo = true;
    options_.traceFile = (dir_ / "demo.jsonl").string();
    EXPECT_EQ(Run(), 0) << err_.str();
    app::Script demo;
    std::string error;
    ASSERT_TRUE(app::Script::Parse(content::DemoScript(), "demo script", demo, error)) << error;
    size_t played = 0;
    bool fought = false;
    std::ifstream trace(options_.traceFile);
    for (std::string line; std::getline(trace, line);) {
        if (line.find("\"kind\":\"script\"") != std::string::npos) ++played;
        if (line.find("CharacterDamage.EnemyKilled") != std::string::npos) fought = true;
    }
    EXPECT_EQ(played, demo.commands().size());
    EXPECT_TRUE(fought);
}

TEST_F(HeadlessRun, RefusedQuickStartAndScreenshotExitTwo) {
    options_.level = 99;  // no level has that record
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(err_.str().rfind("mechshift: --level: level 99 has no record", 0), 0u) << err_.str();
    options_.level = 1;
    options_.robot = 4;
    EXPECT_EQ(Run(), 2);
    EXPECT_NE(err_.str().find("mechshift: --robot: robot 4 does not exist"), std::string::npos) << err_.str();
    options_.level.reset();
    options_.robot.reset();
    options_.screenshotFile = "shot.png";
    EXPECT_EQ(Run(), 2);
    EXPECT_NE(err_.str().find("--screenshot"), std::string::npos);
}

// Two instances on one data directory would overwrite each other's progress.
TEST_F(HeadlessRun, StoreHeldByAnotherInstanceExitsTwo) {
    eng::PlayerPrefs::Open(options_.dataDir);
    std::string cmd =
        std::string(MECHSHIFT_EXE) + " --headless --until 0.1 --data-dir '" + options_.dataDir + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) output += buf;
    int status = pclose(p);
    eng::PlayerPrefs::Close();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    EXPECT_NE(output.find(options_.dataDir), std::string::npos) << output;
}

// A level replayed with the same seed and inputs writes the same trace, line for line: the fight,
// the criminals' choices and every event land on the same frames (the wall clock's lines aside).
TEST_F(HeadlessRun, TheSameSeedAndScriptReplayTheSameTrace) {
    options_.level = 3;
    options_.until = 20.0;
    options_.scriptFile = Write("ok.txt", "at 10.2 click ObjectiveDialogueHandler.OkButtonClicked\n");
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        eng::Engine::ResetForTests();
        options_.dataDir = (dir_ / ("data" + std::to_string(run))).string();
        options_.traceFile = (dir_ / ("run" + std::to_string(run) + ".jsonl")).string();
        ASSERT_EQ(Run(), 0) << err_.str();
        // What the quit stores of the wall clock (the session's length) differs by nature.
        std::ifstream in(options_.traceFile);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"sysString\"") == std::string::npos &&
                line.find("\"differnce\"") == std::string::npos &&
                line.find("\"line\":\"00:") == std::string::npos)
                traces[run] += line + "\n";
    }
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_EQ(traces[0], traces[1]);
}

// A store that cannot be written would silently lose the whole run: the run refuses to start with
// one line naming the file. Root may write any file, so as root the game runs as nobody.
TEST_F(HeadlessRun, StoreThatCannotBeWrittenExitsTwo) {
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    eng::PlayerPrefs::Open(options_.dataDir);
    eng::PlayerPrefs::SetInt("coins", 1234);
    eng::PlayerPrefs::Close();
    const std::string store = options_.dataDir + "/prefs.sqlite";
    const std::string notADir = Write("file", "a file, not a directory");
    struct Case {
        const char* name;
        std::string dataDir;
        std::string named;  // what the line must name
    };
    const Case cases[] = {
        {"read-only store", options_.dataDir, store},
        {"data directory that cannot be made", notADir + "/data", notADir + "/data"},
    };
    if (root) {
        ASSERT_EQ(chown(options_.dataDir.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown((options_.dataDir + "/prefs.lock").c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chmod(store.c_str(), 0644), 0);
    } else {
        ASSERT_EQ(chmod(store.c_str(), 0444), 0);
    }
    // In a window the reason also goes to the log file (and to a message box, which a --screenshot
    // run leaves out: nobody is there to close it).
    const std::string state = (dir_ / "state").string();
    fs::create_directories(state);
    if (root) {
        ASSERT_EQ(chown(state.c_str(), kNobody, kNobody), 0);
    }
    // Runs the game in a child (as nobody when root) and returns its exit status and output.
    auto runGame = [&](std::vector<std::string> args, std::string& output) {
        int out[2];
        if (pipe(out) != 0) return -1;
        pid_t child = fork();
        if (child == 0) {
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[0]);
            if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(99);
            setenv("XDG_STATE_HOME", state.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(MECHSHIFT_EXE)};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(MECHSHIFT_EXE, argv.data());
            _exit(98);
        }
        close(out[1]);
        char buf[256];
        ssize_t n;
        while ((n = read(out[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<size_t>(n));
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string output;
        EXPECT_EQ(runGame({"--headless", "--until", "0.1", "--data-dir", c.dataDir}, output), 2) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
        EXPECT_EQ(output.rfind("mechshift: cannot ", 0), 0u) << output;
        EXPECT_NE(output.find(c.named), std::string::npos) << output;
    }
    // In a window the same line comes first on stderr and goes to the log file; the screen shows it
    // (a --screenshot run takes the picture instead of waiting for QUIT).
    if (const char* display = std::getenv("DISPLAY"); display && display[0]) {
        std::string output;
        EXPECT_EQ(runGame({"--screenshot", state + "/shot.png", "--data-dir", options_.dataDir}, output), 2)
            << output;
        const std::string first = output.substr(0, output.find('\n'));
        EXPECT_EQ(first.rfind("mechshift: cannot write " + store, 0), 0u) << output;
        std::ifstream log(state + "/mechshift/mechshift.log");
        std::stringstream text;
        text << log.rdbuf();
        EXPECT_NE(text.str().find("error: " + first.substr(std::string("mechshift: ").size())),
                  std::string::npos)
            << text.str();
        EXPECT_TRUE(fs::exists(state + "/shot.png"));
    }
    ASSERT_EQ(chmod(store.c_str(), 0600), 0);
    eng::PlayerPrefs::Open(options_.dataDir);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("coins", 0), 1234);
    eng::PlayerPrefs::Close();
}

// A data folder on a small, nearly empty disk (a 2 MB tmpfs, mounted in a mount namespace of the
// test's own): a newcomer's first minutes (consent, the welcome bonus, a robot bought) are all saved,
// because the asset cache keeps its margin of free space and gives its drafts' room back.
TEST_F(HeadlessRun, ASmallDiskKeepsEverySaveAndNoCache) {
    const std::string script = Write("buy.txt",
                                     "at 0 wait ConsentScript.YesClicked 20\n"
                                     "at 0.2 click ConsentScript.YesClicked\n"
                                     "at 0 wait ClaimBonusButton 20\n"
                                     "at 0.2 click ClaimBonusButton\n"
                                     "at 0.5 click PlayButton\n"
                                     "at 1 click LevelCard0\n"
                                     "at 0 wait BuyButton 10\n"
                                     "at 0.2 click BuyButton\n"
                                     "at 0.4 click YesButton\n"
                                     "at 0.6 click PurchaseOkButton\n"
                                     "at 0.8 click RightArrow\n"
                                     "at 1.0 click BuyButton\n"
                                     "at 1.2 click YesButton\n"
                                     "at 1.4 click PurchaseOkButton\n"
                                     "at 1.6 click SelectButton\n"
                                     "at 6 quit\n");
    const fs::path small = dir_ / "small", kept = dir_ / "kept", log = dir_ / "game.log";
    fs::create_directories(small);
    fs::create_directories(kept);
    constexpr int kNoMount = 77;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root needs only a mount namespace; anyone else gets one through a user namespace.
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(kNoMount);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", small.c_str(), "tmpfs", 0, "size=2m") != 0)
            _exit(kNoMount);
        const std::string cmd = std::string(MECHSHIFT_EXE) + " --headless --until 40 --script '" + script +
                                "' --data-dir '" + (small / "data").string() + "' >'" + log.string() +
                                "' 2>&1; status=$?; cp '" + (small / "data").string() + "'/prefs.sqlite* '" +
                                kept.string() + "'/; ls '" + (small / "data" / "cache").string() +
                                "' 2>/dev/null | grep -q cache && echo 'a cache file on the small disk' >>'" +
                                log.string() + "'; exit $status";
        const int status = std::system(cmd.c_str());
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoMount) GTEST_SKIP() << "no mount namespace here to hold a small tmpfs";
    std::ifstream in(log);
    const std::string output{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output.find("could not save"), std::string::npos) << output;
    EXPECT_EQ(output.find("Progress could not be saved"), std::string::npos) << output;
    // A headless run makes no pictures or sounds to keep; one that did would be refused the room.
    EXPECT_EQ(output.find("a cache file on the small disk"), std::string::npos) << output;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((kept / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    auto value = [&](const char* key) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(value("ConsentAccepted"), 1);
    EXPECT_EQ(value("welcomeBonus"), 1);
    EXPECT_EQ(value("robot1"), 1);
    EXPECT_EQ(value("coins"), 0);
    sqlite3_close(db);
}

// The game's data files are outside input too: a number too large for its field stops the run with
// status 2 and one line naming the file and the field, not a bare conversion error.
TEST_F(HeadlessRun, ADamagedDataFileNamesTheFileAndTheFieldAndExitsTwo) {
    struct Case {
        const char* file;
        std::string from, to;  // to empty: the file is not there
        const char* named;
        int status;
    };
    const Case cases[] = {
        {"levels.json", "\"killTarget\": 5,", "\"killTarget\": 5000000000,",
         "levels.json: levels[0].killTarget: expected a whole number from ", 2},
        {"levels.json", "\"killTarget\": 5,", "\"killTarget\": 1e400,",
         "levels.json: levels[0].killTarget: number out of range ('1e400')", 2},
        {"air.json", "\"hitPoints\": 100,", "\"hitPoints\": -1e400,", "air.json: ", 2},
        {"battles.json", "\"hitPoints\": 650,", "\"hitPoints\": 1e999,", "battles.json: ", 2},
        {"missions.json", "\"level\": 1,", "\"level\": \"1\",", "missions.json: missions[0].level: ", 2},
        {"traffic.json", "\"laneOffset\": 2.2,", "\"laneOffset\": \"wide\",",
         "traffic.json: laneOffset: expected a number", 2},
        {"traffic.json", "", "", "traffic.json: cannot be read", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.to);
        const fs::path data = dir_ / "game-data";
        fs::remove_all(data);
        fs::copy(content::DataFile::Directory(), data, fs::copy_options::recursive);
        if (c.from.empty()) {
            fs::remove(data / c.file);
        } else {
            std::ifstream in(data / c.file);
            std::string text{std::istreambuf_iterator<char>(in), {}};
            ASSERT_NE(text.find(c.from), std::string::npos);
            text.replace(text.find(c.from), c.from.size(), c.to);
            std::ofstream(data / c.file) << text;
        }
        std::string cmd = "MECHSHIFT_DATA='" + data.string() + "' " + MECHSHIFT_EXE +
                          " --headless --level 1 --until 0.5 --data-dir '" + options_.dataDir +
                          "' 2>&1 >/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string output;
        char buf[512];
        while (fgets(buf, sizeof buf, p)) output += buf;
        int status = pclose(p);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << output;
        EXPECT_NE(output.find(std::string("mechshift: ") + c.named), std::string::npos) << output;
        EXPECT_EQ(output.find("json.exception"), std::string::npos) << output;
    }
}
