// The player bot plays each story level to its end through the player's own inputs: at expert skill
// it wins every one of them on several seeds, with the coins paid and the next level opened, and an
// idle player who only confirms the dialogs wins none.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/bot/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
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

INSTANTIATE_TEST_SUITE_P(SomeStoryLevels, IdlePlayer, testing::Values(0, 3, 5, 10));

}  // namespace
