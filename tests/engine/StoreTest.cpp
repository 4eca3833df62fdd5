// The saved-progress store: values kept across launches, damaged files, a second instance, and writes
// that must survive the process being killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/PlayerPrefs.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        std::string tmpl = (fs::temp_directory_path() / "mechshift-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
    }
    void TearDown() override {
        PlayerPrefs::Close();
        fs::remove_all(root_);
    }

    std::string Dir() const { return root_ + "/data"; }
    std::string DbPath() const { return Dir() + "/prefs.sqlite"; }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::vector<std::string> Damaged(const std::string& dir) {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string root_;
};

TEST_F(StoreTest, ValuesSurviveReopen) {
    const std::string nul("a\0b", 3);
    const std::string sqlKey = "x'); DROP TABLE prefs; --";
    struct Case {
        std::string key;
        std::function<void()> set;
        std::function<void()> check;
    };
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"coins", [] { PlayerPrefs::SetInt("coins", 1234); },
         [] { EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 1234); }},
        {"Coins (case-sensitive)", [] { PlayerPrefs::SetInt("Coins", -7); },
         [] {
             EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), -7);
             EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 1234);
         }},
        {"int limits",
         [] {
             PlayerPrefs::SetInt("min", std::numeric_limits<int32_t>::min());
             PlayerPrefs::SetInt("max", std::numeric_limits<int32_t>::max());
         },
         [] {
             EXPECT_EQ(PlayerPrefs::GetInt("min", 0), std::numeric_limits<int32_t>::min());
             EXPECT_EQ(PlayerPrefs::GetInt("max", 0), std::numeric_limits<int32_t>::max());
         }},
        {"float precision",
         [&] {
             PlayerPrefs::SetFloat("musicValue", 0.6f);
             PlayerPrefs::SetFloat("tiny", tiny);
             PlayerPrefs::SetFloat("big", -std::numeric_limits<float>::max());
             PlayerPrefs::SetFloat("inf", inf);
         },
         [&] {
             EXPECT_EQ(PlayerPrefs::GetFloat("musicValue", 0.f), 0.6f);
             EXPECT_EQ(PlayerPrefs::GetFloat("tiny", 0.f), tiny);
             EXPECT_EQ(PlayerPrefs::GetFloat("big", 0.f), -std::numeric_limits<float>::max());
             EXPECT_EQ(PlayerPrefs::GetFloat("inf", 0.f), inf);
         }},
        // SQLite turns a bound NaN into NULL.
        {"NaN", [] { PlayerPrefs::SetFloat("nan", std::nanf("")); },
         [] { EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.f))); }},
        {"strings",
         [&] {
             PlayerPrefs::SetString("sysString", "Ünïcødé ✓ 機器人");
             PlayerPrefs::SetString("empty", "");
             PlayerPrefs::SetString("nul", nul);
         },
         [&] {
             EXPECT_EQ(PlayerPrefs::GetString("sysString", ""), "Ünïcødé ✓ 機器人");
             EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
             EXPECT_EQ(PlayerPrefs::GetString("nul", ""), nul);
         }},
        {"key with SQL in it", [&] { PlayerPrefs::SetInt(sqlKey, 5); },
         [&] { EXPECT_EQ(PlayerPrefs::GetInt(sqlKey, 0), 5); }},
        {"another type replaces the key",
         [] {
             PlayerPrefs::SetInt("swap", 1);
             PlayerPrefs::SetString("swap", "now a string");
         },
         [] {
             EXPECT_EQ(PlayerPrefs::GetInt("swap", -1), -1);
             EXPECT_EQ(PlayerPrefs::GetFloat("swap", -1.f), -1.f);
             EXPECT_EQ(PlayerPrefs::GetString("swap", ""), "now a string");
         }},
        {"missing key", [] {},
         [] {
             EXPECT_EQ(PlayerPrefs::GetInt("RateIt", 1), 1);
             EXPECT_FALSE(PlayerPrefs::HasKey("RateIt"));
         }},
    };

    PlayerPrefs::Open(Dir());
    EXPECT_EQ(PlayerPrefs::DataDir(), Dir());
    struct stat st {};
    ASSERT_EQ(stat(Dir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (auto& c : cases) c.set();
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& c : cases) {
            SCOPED_TRACE(c.key + (pass ? " after reopen" : " in this run"));
            c.check();
        }
        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 0);  // closed: nothing left in memory
        PlayerPrefs::Open(Dir());
    }
}

TEST_F(StoreTest, EverySetEmitsATraceLine) {
    PlayerPrefs::OpenInMemory();
    TraceCapture trace;
    PlayerPrefs::SetInt("coins", 50);
    PlayerPrefs::SetFloat("fxValue", 0.8f);
    PlayerPrefs::SetString("differnce", "1.02:03:04.5000000");
    auto lines = trace.OfKind("store");
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::tuple<std::string, std::string, Trace::Json>> want = {
        {"coins", "int", 50}, {"fxValue", "float", 0.8}, {"differnce", "string", "1.02:03:04.5000000"}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(lines[i]["key"], std::get<0>(want[i]));
        EXPECT_EQ(lines[i]["type"], std::get<1>(want[i]));
        EXPECT_EQ(lines[i]["value"], std::get<2>(want[i]));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 50);
    EXPECT_TRUE(PlayerPrefs::DataDir().empty());
    EXPECT_FALSE(PlayerPrefs::IsOpen());
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndTheGameStartsOnDefaults) {
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> damage;
        bool hasWal;
    };
    const Case cases[] = {
        {"garbage bytes with a WAL",
         [](const std::string& dir) {
             WriteFile((dir + "/prefs.sqlite"), std::string(8192, 'x'));
             WriteFile((dir + "/prefs.sqlite") + "-wal", "not a wal either");
         },
         true},
        {"another program's database",
         [](const std::string& dir) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((dir + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
             sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false},
        {"a store cut short",
         [](const std::string& dir) {
             PlayerPrefs::Open(dir);
             for (int i = 0; i < 500; ++i)
                 PlayerPrefs::SetString("k" + std::to_string(i), std::string(100, 'v'));
             PlayerPrefs::Close();
             fs::resize_file((dir + "/prefs.sqlite"), 3 * 4096);
         },
         false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Dir());
        fs::create_directories(Dir());
        c.damage(Dir());
        const std::string original = ReadFile(DbPath());
        const std::string originalWal = c.hasWal ? ReadFile(DbPath() + "-wal") : "";

        LogCapture log;
        PlayerPrefs::Open(Dir());
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 0);
        EXPECT_FALSE(PlayerPrefs::HasKey("k0"));
        auto aside = Damaged(Dir());
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside[0].rfind("prefs.sqlite.damaged-", 0), 0u);
        EXPECT_EQ(aside[0].size(), std::string("prefs.sqlite.damaged-YYYYMMDD-HHMMSS").size());
        EXPECT_TRUE(ReadFile(Dir() + "/" + aside[0]) == original) << "the damaged file was changed";
        // Its WAL goes with it untouched, so the aside copy opens as it was.
        if (c.hasWal) {
            EXPECT_TRUE(ReadFile(Dir() + "/" + aside[0] + "-wal") == originalWal);
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(Dir() + "/" + aside[0]), std::string::npos) << log.lines()[0];

        // The fresh store keeps what the game writes from now on.
        PlayerPrefs::SetInt("coins", 50);
        PlayerPrefs::Close();
        PlayerPrefs::Open(Dir());
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 50);
        EXPECT_EQ(log.lines().size(), 1u);
        PlayerPrefs::Close();
    }
}

// SQLite cannot open a directory; one named like the store is kept aside with what it holds.
TEST_F(StoreTest, DirectoryInPlaceOfTheStoreIsMovedAside) {
    fs::create_directories(DbPath() + "/inside");
    WriteFile(DbPath() + "/inside/note.txt", "kept");
    LogCapture log;
    PlayerPrefs::Open(Dir());
    PlayerPrefs::SetInt("coins", 50);
    auto aside = Damaged(Dir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(Dir() + "/" + aside[0] + "/inside/note.txt"), "kept");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("is a directory"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(aside[0]), std::string::npos) << log.lines()[0];
    PlayerPrefs::Close();
    PlayerPrefs::Open(Dir());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 50);
}

// A store the game may read but not write would lose the whole run's progress without a word: the
// open fails with a line naming the file, and the file is left as it was. Root may write any file,
// so as root the open runs in a child that has become nobody.
TEST_F(StoreTest, StoreThatCannotBeWrittenIsRefusedAtOpen) {
    PlayerPrefs::Open(Dir());
    PlayerPrefs::SetInt("coins", 1234);
    PlayerPrefs::Close();
    const std::string before = ReadFile(DbPath());
    const bool root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root) {
        // nobody owns the directory (so it may lock it and make the WAL's files), not the store.
        ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
        ASSERT_EQ(chown(Dir().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown((Dir() + "/prefs.lock").c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chmod(DbPath().c_str(), 0644), 0);
    } else {
        ASSERT_EQ(chmod(DbPath().c_str(), 0444), 0);
    }

    auto attempt = [&]() -> std::string {
        try {
            PlayerPrefs::Open(Dir());
            return "opened";
        } catch (const StoreError& e) {
            return e.what();
        }
    };
    std::string error;
    if (root) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            std::string got =
                setgid(kNobody) == 0 && setuid(kNobody) == 0 ? attempt() : "cannot become nobody";
            if (write(pipeFds[1], got.data(), got.size()) < 0) _exit(1);
            _exit(0);
        }
        close(pipeFds[1]);
        char buf[512];
        ssize_t n;
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) error.append(buf, static_cast<size_t>(n));
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
    } else {
        error = attempt();
    }
    EXPECT_EQ(error.rfind("cannot write " + DbPath() + ": ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(Damaged(Dir()).empty());
    EXPECT_TRUE(ReadFile(DbPath()) == before) << "the store was changed";

    ASSERT_EQ(chmod(DbPath().c_str(), 0600), 0);
    if (root) {
        ASSERT_EQ(chown(Dir().c_str(), 0, 0), 0);
    }
    PlayerPrefs::Open(Dir());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 1234);
}

TEST_F(StoreTest, SecondInstanceOnTheSameDirectoryIsRefused) {
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(release[1]);
        char ok = 0;
        try {
            PlayerPrefs::Open(Dir());
            ok = 1;
        } catch (...) {
        }
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        char c;
        while (read(release[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1) << "the first instance could not open the store";

    std::optional<std::string> error;
    try {
        PlayerPrefs::Open(Dir());
    } catch (const StoreLockedError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "another Mechshift is running on " + Dir());
    EXPECT_FALSE(PlayerPrefs::IsOpen());

    close(release[1]);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    EXPECT_NO_THROW(PlayerPrefs::Open(Dir()));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
}

TEST_F(StoreTest, KilledWriterKeepsEveryWriteThatReturned) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(reports[0]);
        try {
            PlayerPrefs::Open(Dir());
            for (int32_t i = 0; i < 1000000; ++i) {
                PlayerPrefs::SetInt("k" + std::to_string(i), i * 31 - 5000);
                if (i % 3 == 0) PlayerPrefs::SetString("s" + std::to_string(i), "value " + std::to_string(i));
                if (write(reports[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        } catch (...) {
        }
        _exit(0);
    }
    close(reports[1]);
    std::vector<int32_t> done;
    int32_t i;
    while (done.size() < 300 && read(reports[0], &i, sizeof i) == sizeof i) done.push_back(i);
    kill(child, SIGKILL);
    // Reports already in the pipe were written after their sets returned.
    while (read(reports[0], &i, sizeof i) == sizeof i) done.push_back(i);
    close(reports[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    ASSERT_GE(done.size(), 300u);

    PlayerPrefs::Open(Dir());
    int missing = 0;
    for (int32_t k : done) {
        if (PlayerPrefs::GetInt("k" + std::to_string(k), INT32_MIN) != k * 31 - 5000) ++missing;
        if (k % 3 == 0 && PlayerPrefs::GetString("s" + std::to_string(k), "") != "value " + std::to_string(k))
            ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << done.size() << " reported writes";
}

// The frame thread's commit leaves the row in the WAL; the sync thread checkpoints it into the
// database file itself. A copy of the file alone, without its WAL, shows what a power cut would
// have kept: after Save() (the sync thread caught up), every set.
TEST_F(StoreTest, SyncThreadCarriesEverySetIntoTheDatabaseFile) {
    PlayerPrefs::Open(Dir());
    for (int32_t i = 0; i < 50; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), i * 7);
    PlayerPrefs::SetString("differnce", "1.02:03:04");
    PlayerPrefs::Save();
    const std::string copy = root_ + "/copy.sqlite";
    fs::copy_file(DbPath(), copy);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT count(*), sum(value) FROM prefs WHERE type = 0", -1, &st, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 50);
    EXPECT_EQ(sqlite3_column_int(st, 1), 7 * 49 * 50 / 2);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Sets in a quick run (a slider held, coins counting up) meet the sync thread's checkpoint while
// the log restarts; such a checkpoint is refused for a moment and loses nothing, so it is no failed
// save for the player to be told about.
TEST_F(StoreTest, ABusyCheckpointIsNoFailedSave) {
    PlayerPrefs::Open(Dir());
    for (int32_t i = 0; i < 20000; ++i) PlayerPrefs::SetInt("coins", i);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::FailedWrites(), 0) << PlayerPrefs::LastFailure();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 19999);
}

TEST(ResolveDataDir, OverrideThenXdgThenHome) {
    struct Case {
        const char* overrideDir;
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/srv/saves", "/xdg", "/home/p", "/srv/saves"},
        {"", "/xdg/", "/home/p", "/xdg/mechshift"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/mechshift"},
        {"", "", "/home/p/", "/home/p/.local/share/mechshift"},
        {"", nullptr, "/home/p", "/home/p/.local/share/mechshift"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(ResolveDataDir(c.overrideDir), c.want)
            << c.overrideDir << " " << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace

// Progress that belongs together (a level's unlock and its coins, a robot and its price, the welcome
// bonus and its flag) is written as one group: a kill of the process between its two sets, or a
// failed second write, leaves the file as it was before the first.
TEST_F(StoreTest, AGroupOfSetsIsKeptWholeOrNotAtAll) {
    PlayerPrefs::Open(Dir());
    PlayerPrefs::SetInt("coins", 100);
    PlayerPrefs::Close();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            PlayerPrefs::Open(Dir());
            PlayerPrefs::SetWriteFaultForTests([](const std::string& key) {
                if (key == "robot1") raise(SIGKILL);
                return false;
            });
            PlayerPrefs::Transaction save;
            PlayerPrefs::SetInt("coins", 0);
            PlayerPrefs::SetInt("robot1", 1);
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed between the two sets";
    PlayerPrefs::Open(Dir());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 100);
    EXPECT_FALSE(PlayerPrefs::HasKey("robot1"));

    // A failed second write: the run keeps both values, the file neither, and the player hears of
    // one failure.
    PlayerPrefs::SetWriteFaultForTests([](const std::string& key) { return key == "welcomeBonus"; });
    {
        PlayerPrefs::Transaction save;
        PlayerPrefs::SetInt("coins", 1100);
        PlayerPrefs::SetInt("welcomeBonus", 1);
    }
    PlayerPrefs::SetWriteFaultForTests(nullptr);
    EXPECT_EQ(PlayerPrefs::FailedWrites(), 1);
    EXPECT_EQ(PlayerPrefs::LastFailure(), "database or disk is full");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 1100);
    // The store goes on: the next set and the next group reach the file.
    PlayerPrefs::SetInt("RateUs", 1);
    {
        PlayerPrefs::Transaction outer;
        PlayerPrefs::SetInt("LevelsUnlocked", 4);
        {
            PlayerPrefs::Transaction inner;  // joins the outer one
            PlayerPrefs::SetInt("robot2", 1);
        }
        PlayerPrefs::SetInt("coins", 150);
    }
    EXPECT_EQ(PlayerPrefs::FailedWrites(), 1);
    PlayerPrefs::Close();
    PlayerPrefs::Open(Dir());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 150);
    EXPECT_FALSE(PlayerPrefs::HasKey("welcomeBonus"));
    EXPECT_EQ(PlayerPrefs::GetInt("RateUs", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked", 0), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("robot2", 0), 1);
}

// A value of one key that no int can hold (a hand edit, a tool) costs that key alone: it reads as its
// default with one warning, and the rest of the store (coins, unlocks) loads as it was.
TEST_F(StoreTest, OneBadValueReadsAsItsKeysDefaultAndTouchesNothingElse) {
    PlayerPrefs::Open(Dir());
    PlayerPrefs::SetInt("coins", 777);
    PlayerPrefs::SetInt("LevelsUnlocked", 6);
    PlayerPrefs::SetInt("app.windowWidth", 1280);
    PlayerPrefs::SetInt("app.windowHeight", 720);
    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE prefs SET value = 99999999999 WHERE key = 'app.windowWidth';"
                           "UPDATE prefs SET value = 'wide' WHERE key = 'app.windowHeight';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    PlayerPrefs::Open(Dir());
    EXPECT_TRUE(Damaged(Dir()).empty());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 777);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsUnlocked", 0), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("app.windowWidth", 1600), 1600);
    EXPECT_EQ(PlayerPrefs::GetInt("app.windowHeight", 900), 900);
    ASSERT_EQ(log.lines().size(), 2u);
    const std::string both = log.lines()[0] + "\n" + log.lines()[1];
    EXPECT_NE(both.find("\"app.windowWidth\" holds no 32-bit int (99999999999)"), std::string::npos) << both;
    EXPECT_NE(both.find("\"app.windowHeight\" holds no 32-bit int (wide)"), std::string::npos) << both;
    // The next set of the key replaces the bad row.
    PlayerPrefs::SetInt("app.windowWidth", 1920);
    PlayerPrefs::Close();
    PlayerPrefs::Open(Dir());
    EXPECT_EQ(PlayerPrefs::GetInt("app.windowWidth", 0), 1920);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 777);
}
