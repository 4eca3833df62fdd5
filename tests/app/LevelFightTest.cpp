// A story level fought to its end headless: the gang of level 3 falls to the miniguns, the kill
// count completes the level and the guns fall silent with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless/HeadlessRunner.h"
#include "engine/core/Commands.h"
#include "engine/core/Engine.h"
#include "sdk/AdMediation.h"

namespace fs = std::filesystem;

TEST(LevelFight, TheHeistGangFallsAndTheLevelIsComplete) {
    eng::Engine::ResetForTests();
    // Other checkouts may run the same test at the same time: a directory of this process's own.
    const fs::path dir =
        fs::path(testing::TempDir()) / ("level-fight-" + std::to_string(static_cast<long>(getpid())));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The level's opening decides when the objective and the robot's controls come up. The robot
    // starts round the corner from the station: it walks up to the crossing, stays on the corner out
    // of the traffic, turns left to face the gang up the street and holds fire.
    std::ofstream(dir / "fight.script") << "at 0.5 click ConsentScript.YesClicked\n"
                                           "at 0.5 wait ObjectiveDialogueHandler.OkButtonClicked 30\n"
                                           "at 1 click ObjectiveDialogueHandler.OkButtonClicked\n"
                                           "at 1 wait GamePlayManager.OnFireDown 30\n"
                                           "at 0 axis Vertical 1\n"
                                           "at 1.3 axis Vertical 0\n"
                                           "at 1.3 axis Horizontal_Touch -1\n"
                                           "at 2.2 axis Horizontal_Touch 0\n"
                                           "at 2.2 press GamePlayManager.OnFireDown\n";
    app::AppOptions options;
    options.headless = true;
    options.seed = 3;
    options.seedSet = true;
    options.dataDir = (dir / "data").string();
    options.level = 3;
    options.until = 40.0;
    options.scriptFile = (dir / "fight.script").string();
    options.traceFile = (dir / "run.jsonl").string();
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(options, out, err), 0) << err.str();

    int kills = 0;
    bool completed = false, failed = false;
    // Fire is held through the last kill: the minigun's loop must end with the level, not play on
    // under the complete dialog.
    std::string gun;  // the loop's last op so far
    std::string gunAtLastKill;
    long completedFrame = -1, gunStoppedFrame = -1;
    std::ifstream trace(options.traceFile);
    for (std::string line; std::getline(trace, line);) {
        auto j = nlohmann::json::parse(line);
        const std::string kind = j.value("kind", ""), name = j.value("name", "");
        if (kind == "event" && name == "CharacterDamage.EnemyKilled") {
            ++kills;
            gunAtLastKill = gun;
        }
        if (kind == "analytics" && name == "CompletedLevelNo4") {
            completed = true;
            completedFrame = j.value("f", -1L);
        }
        if (kind == "analytics" && name == "FailLevelNo4") failed = true;
        if (kind == "sound" && j.value("source", "").ends_with("/miniGunFireSound")) {
            gun = j.value("op", "");
            if (gun == "stop") gunStoppedFrame = j.value("f", -1L);
        }
    }
    EXPECT_EQ(kills, 8);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(gunAtLastKill, "play");  // still firing when the last one fell
    EXPECT_EQ(gun, "stop");
    EXPECT_EQ(gunStoppedFrame, completedFrame);

    eng::Engine::ResetForTests();
    eng::Commands::Unregister("ad");
    sdk::AdMediation::ResetForTests();
    fs::remove_all(dir);
}
