// A second windowed start on a data folder that a running game holds: it says so on stderr and in a
// window of its own, exits 2, and leaves the running game's lock and log alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/front/StartupError.h"
#include "engine/core/Engine.h"

namespace fs = std::filesystem;

namespace {

TEST(StartupError, ASecondInstanceIsRefusedWithAMessageAndTheRunningGameKeepsItsLock) {
    eng::Engine::ResetForTests();
    const fs::path dir = fs::path(testing::TempDir()) / ("second-instance-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // The running game: it holds the folder's lock.
    const std::string lockPath = (dir / "data" / "prefs.lock").string();
    int held = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    std::vector<std::pair<std::string, std::string>> shown;
    front::MessageBox saved = front::showMessageBox;
    front::showMessageBox = [&shown](const std::string& title, const std::string& text) {
        shown.emplace_back(title, text);
        return true;
    };
    app::AppOptions options;
    options.dataDir = (dir / "data").string();
    std::ostringstream out, err;
    EXPECT_EQ(front::StartWindowed(options, out, err), 2);
    front::showMessageBox = saved;

    const std::string reason = "another Mechshift is running on " + options.dataDir;
    EXPECT_EQ(err.str(), "mechshift: " + reason + "\n");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Mechshift cannot start");
    EXPECT_EQ(shown[0].second.rfind("Another Mechshift is running on " + options.dataDir + ".", 0), 0u);
    EXPECT_NE(shown[0].second.find("close it"), std::string::npos);

    // The lock is still the running game's, and nothing was written into its folder.
    int again = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(again, 0);
    EXPECT_NE(flock(again, LOCK_EX | LOCK_NB), 0);
    close(again);
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite"));
    close(held);
    fs::remove_all(dir);
    eng::Engine::ResetForTests();
}

TEST(StartupError, OtherReasonsReadAsASentence) {
    EXPECT_EQ(front::StartupErrorText("cannot create data directory /x: Permission denied"),
              "Cannot create data directory /x: Permission denied.");
}

}  // namespace
