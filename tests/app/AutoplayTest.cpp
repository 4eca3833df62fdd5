// The player bot plays each story level to its end through the player's own inputs: at expert skill
// it wins every one of them on several seeds, with the coins paid and the next level opened, and an
// idle player who only confirms the dialogs wins none.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "app/bot/Attract.h"
#include "app/bot/Autoplay.h"
#include "app/headless/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveKeys.h"
#include "sdk/AnalyticsClient.h"
#include "tests/app/Driven.h"

namespace {

struct Case {
    int level;
    uint64_t seed;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << "level " << c.level << " seed " << c.seed;
}

// Plays the level with the bot until it has ended (and the coin panel is up) or the clock and the
// revive countdown would have run out.
bot::Outcome Play(driven::Run& run, const Case& c, bot::Skill skill, int* coinsBefore = nullptr) {
    std::string error;
    EXPECT_TRUE(run.Start("autoplay-" + std::to_string(c.level), c.seed, c.level, error)) << error;
    eng::PlayerPrefs::SetInt("LevelsUnlocked", c.level);  // the player has come this far
    if (coinsBefore) *coinsBefore = eng::PlayerPrefs::GetInt("coins", 0);
    bot::Autoplay player(skill, c.seed);
    while (eng::Time::unscaledTimeD() < 230.0) {
        if (auto ago = player.endedAgo(); ago && *ago > 3.0) break;
        player.BeforeFrame();
        driven::Frame();
    }
    return player.outcome();
}

class StoryByBot : public testing::TestWithParam<Case> {
  protected:
    driven::Run run;
};

TEST_P(StoryByBot, TheExpertWins) {
    const Case c = GetParam();
    int coins = 0;
    const bot::Outcome o = Play(run, c, bot::Skill::Expert, &coins);
    EXPECT_TRUE(o.won) << o.Line();
    EXPECT_EQ(run.Count("FailLevelNo"), 0);
    EXPECT_EQ(run.Count("\"CompletedLevelNo" + std::to_string(c.level + 1) + "\""), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("coins", 0), coins + 50);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelsUnlocked", 0), std::min(c.level + 1, 11));
}

std::vector<Case> Cases() {
    std::vector<Case> v;
    for (int level = 0; level <= 11; ++level)
        for (uint64_t seed : {1, 2, 3}) v.push_back({level, seed});
    return v;
}

INSTANTIATE_TEST_SUITE_P(EveryStoryLevel, StoryByBot, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& i) {
                             return "Level" + std::to_string(i.param.level) + "Seed" +
                                    std::to_string(i.param.seed);
                         });

// The clock runs out on a player who never moves: no story level gives itself away.
class IdlePlayer : public testing::TestWithParam<int> {
  protected:
    driven::Run run;
};

TEST_P(IdlePlayer, LosesWhenTheClockRunsOut) {
    const bot::Outcome o = Play(run, {GetParam(), 1}, bot::Skill::Idle);
    EXPECT_TRUE(o.failed) << o.Line();
    EXPECT_FALSE(o.won);
    EXPECT_EQ(run.Count("CompletedLevelNo"), 0);
}

// Nor does pressing the rocket button whenever it is up without ever aiming or moving (the lock's
// cone would take whoever stands straight ahead of the start).
TEST_P(IdlePlayer, RocketsWithoutAimingWinNothing) {
    const bot::Outcome o = Play(run, {GetParam(), 1}, bot::Skill::Rockets);
    EXPECT_FALSE(o.won) << o.Line();
    EXPECT_EQ(run.Count("CompletedLevelNo"), 0);
}

INSTANTIATE_TEST_SUITE_P(SomeStoryLevels, IdlePlayer, testing::Values(0, 3, 5, 10));

// The bot plays the tutorial as a newcomer would, from `--level tutorial`: to the ring, the
// tutorial's FLY, up and over to the gold beacon, down again, and the completion panel.
TEST(TutorialByBot, TheExpertFinishesIt) {
    driven::ResetGame();
    const driven::fs::path dir = driven::FreshDir("autoplay-tutorial");
    app::AppOptions options = driven::Options(dir, 2);
    options.tutorial = true;
    options.autoplay = true;
    options.until = 240.0;
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("autoplay: tutorial won"), std::string::npos) << out.str();
    driven::ResetGame();
    driven::fs::remove_all(dir);
}

// Attract mode: a minute idle on the main menu starts the bot's demo, which wins its level on a
// throw-away store: the player's coins and unlocked levels are the same in memory and in the file
// afterwards. The next idle minute brings the next demo, and a press ends that one on the main menu.
TEST(AttractMode, TheDemoLeavesTheRealProgressAloneAndAPressEndsIt) {
    driven::Run run;
    std::string error;
    ASSERT_TRUE(run.Start("attract", 4, std::nullopt, error)) << error;
    eng::PlayerPrefs::SetInt(SaveKeys::coins, 777);
    eng::PlayerPrefs::SetInt(SaveKeys::LevelsUnlocked, 2);
    bot::AttractMode attract(4);
    auto frames = [&](double seconds, bool moved = false) {
        const double end = eng::Time::unscaledTimeD() + seconds;
        while (eng::Time::unscaledTimeD() < end) {
            attract.BeforeFrame(moved);
            driven::Frame();
        }
    };
    auto onMenu = [] {
        const eng::GameObject* menu = eng::GameObject::Find("MainMenu");
        return menu && menu->activeInHierarchy();
    };
    frames(5.0);
    ASSERT_TRUE(onMenu()) << "a first start opens on the main menu";
    // The privacy question waits for the player: no demo answers it for them.
    ASSERT_NE(driven::Button("ConsentScript.YesClicked"), nullptr);
    frames(65.0);
    EXPECT_FALSE(attract.playing());
    ASSERT_TRUE(driven::Tap("ConsentScript.YesClicked"));
    frames(50.0);
    frames(20.0, true);  // the mouse moves: the menu stays awake
    EXPECT_FALSE(attract.playing());
    frames(59.0);
    EXPECT_FALSE(attract.playing());
    const size_t before = run.lines.size();
    frames(2.0);
    ASSERT_TRUE(attract.playing()) << "a minute idle starts the demo";
    EXPECT_EQ(attract.level(), bot::AttractMode::kLevels[0]);
    EXPECT_FALSE(onMenu());

    // The demo plays its level out, wins it (coins paid, the next level opened, all in play) and
    // gives the game back to the menu.
    for (int i = 0; i < 300 * 60 && attract.playing(); ++i) frames(1.0 / 60.0);
    EXPECT_FALSE(attract.playing());
    int paid = 0, kept = 0;
    for (size_t i = before; i < run.lines.size(); ++i) {
        const std::string& line = run.lines[i];
        if (line.find("\"kind\":\"store\"") == std::string::npos) continue;
        const bool progress = line.find("\"key\":\"coins\"") != std::string::npos ||
                              line.find("\"key\":\"LevelsUnlocked\"") != std::string::npos;
        if (!progress) continue;
        if (line.find("\"throwAway\":true") == std::string::npos)
            ++kept;
        else
            ++paid;
    }
    EXPECT_EQ(paid, 1) << "the win was paid, in play only";
    EXPECT_EQ(kept, 0) << "no write of the player's progress reached the file";
    const std::string won = "\"CompletedLevelNo" + std::to_string(bot::AttractMode::kLevels[0] + 1) + "\"";
    EXPECT_EQ(run.Count(won), 1);
    {  // traced, but the analytics service never hears of the demo's win
        std::ifstream sent(run.options.dataDir + "/" + sdk::AnalyticsClient::FileName);
        const std::string all((std::istreambuf_iterator<char>(sent)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all.find(won), std::string::npos);
    }
    frames(1.0);
    EXPECT_TRUE(onMenu());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::coins, 0), 777);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::LevelsUnlocked, 0), 2);
    EXPECT_FALSE(eng::PlayerPrefs::InThrowAway());

    // The next idle minute: the next level of the demo, ended by a press a few seconds in.
    frames(61.0);
    ASSERT_TRUE(attract.playing());
    EXPECT_EQ(attract.level(), bot::AttractMode::kLevels[1]);
    frames(12.0);
    EXPECT_TRUE(attract.OnPress()) << "the press is spent on ending the demo";
    EXPECT_FALSE(attract.playing());
    frames(1.0);
    EXPECT_TRUE(onMenu());
    EXPECT_FALSE(attract.OnPress()) << "on the menu a press is the game's";
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::coins, 0), 777);

    // And the file holds the player's own values.
    const std::string data = run.options.dataDir;
    eng::PlayerPrefs::Close();
    eng::PlayerPrefs::Open(data);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::coins, 0), 777);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::LevelsUnlocked, 0), 2);
}

}  // namespace
