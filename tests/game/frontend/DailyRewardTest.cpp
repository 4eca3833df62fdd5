// The daily-reward clock across app runs (set-up at every load, quit step at the quit), on a fixed
// clock.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/state/SaveKeys.h"

namespace {

constexpr int64_t kMinute = TimeSpan::TicksPerMinute;
constexpr int64_t kHour = TimeSpan::TicksPerHour;
// 2024-03-01 09:00 UTC.
constexpr int64_t kStart = 638'448'516'000'000'000;

class DailyRewardTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        DailyRewardManager::ResetForTests();
        DailyClock::SetZoneOffsetForTests(3600);
    }
    void TearDown() override {
        DailyRewardManager::ResetForTests();
        GameFixture::TearDown();
    }
    void At(int64_t utcTicks) { DailyClock::SetNowForTests(utcTicks); }
    // A load of the scene that holds the manager.
    void LoadScene() {
        Load("Daily", [] { eng::GameObject::Create("DailyReward")->AddComponent<DailyRewardManager>(); });
    }
    // The app ends: the quit step runs, then a new process starts with the store kept.
    void QuitApp() {
        eng::Engine::Quit();
        eng::SceneManager::Unload();
        eng::Engine::ClearQuit();
        GameConstants::ResetForTests();
        DailyRewardManager::ResetForTests();
    }
    static std::string StoredSpan() { return eng::PlayerPrefs::GetString(SaveKeys::differnce, "absent"); }
    static LocalTime StoredQuit() { return DailyClock::ReadTime(SaveKeys::sysString, LocalTime{0}); }
};

TEST_F(DailyRewardTest, FirstRunStartsAtZeroAndStoresTheRunAtQuit) {
    At(kStart);
    LoadScene();
    EXPECT_EQ(GameConstants::difference, TimeSpan::Zero());
    EXPECT_TRUE(GameConstants::adjustTimer);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::playingForTheFirstTime, 0), 1);
    EXPECT_FALSE(DailyRewardManager::awardPending);

    At(kStart + 10 * kMinute);
    QuitApp();
    EXPECT_EQ(StoredSpan(), "00:10:00");
    EXPECT_EQ(StoredQuit(), DailyClock::FromUtcTicks(kStart + 10 * kMinute));
}

TEST_F(DailyRewardTest, TwentyHoursStoredAndFiveOfflineReachTheClaimPointOnce) {
    // The last quit stored a span of 20 h; the app starts again 5 h later.
    DailyClock::WriteTime(SaveKeys::sysString, DailyClock::FromUtcTicks(kStart));
    eng::PlayerPrefs::SetString(SaveKeys::differnce, "20:00:00");
    At(kStart + 5 * kHour);
    eng::LogCapture log;
    LoadScene();
    EXPECT_TRUE(log.Contains("Claim Reward"));
    EXPECT_EQ(GameConstants::difference, TimeSpan::Zero());
    EXPECT_TRUE(DailyRewardManager::awardPending);
    // The claim point is stored at once, so a later load of the same run does not hand it out again.
    EXPECT_EQ(StoredSpan(), "00:00:00");
    At(kStart + 6 * kHour);
    log.Clear();
    LoadScene();
    EXPECT_FALSE(log.Contains("Claim Reward"));
    EXPECT_EQ(GameConstants::difference, TimeSpan{kHour});
}

// Before any quit is stored, each load counts from the game's start: a first run of 470 s with
// five loads stores 470 s, not the time since its last load.
TEST_F(DailyRewardTest, TheFirstRunsLoadsCountFromTheGamesStart) {
    for (int64_t s : {0, 60, 130, 250, 400}) {
        At(kStart + s * TimeSpan::TicksPerSecond);
        LoadScene();
        EXPECT_EQ(GameConstants::difference, TimeSpan{s * TimeSpan::TicksPerSecond});
    }
    At(kStart + 470 * TimeSpan::TicksPerSecond);
    QuitApp();
    EXPECT_EQ(StoredSpan(), "00:07:50");
}

TEST_F(DailyRewardTest, SeveralLoadsInOneRunCountTheTimeOnce) {
    At(kStart);
    LoadScene();
    QuitApp();
    // Offline for 2 h, then a run of 3 h with loads at its start, 1 h and 2.5 h in.
    for (int64_t t : {kStart + 2 * kHour, kStart + 3 * kHour, kStart + 4 * kHour + 30 * kMinute}) {
        At(t);
        LoadScene();
    }
    EXPECT_EQ(GameConstants::difference, TimeSpan{4 * kHour + 30 * kMinute});
    At(kStart + 5 * kHour);
    QuitApp();
    EXPECT_EQ(StoredSpan(), "05:00:00");
}

// A damaged span reads as the key's default (the time since the last quit), so the clock keeps
// counting and a day later the reward is due again. A span near the largest one used to overflow
// when the offline time was added and wrap negative, and no reward ever came again.
TEST_F(DailyRewardTest, DamagedStoredSpanCountsFromTheLastQuitAndTheRewardComesADayLater) {
    for (const char* stored : {"-3.00:00:00", "-10675199.02:48:05.4775807", "100000.00:00:00",
                               "10675199.02:48:05.4775807", "10675199.02:48:05", "garbage\n"}) {
        SCOPED_TRACE(stored);
        DailyRewardManager::ResetForTests();
        DailyClock::WriteTime(SaveKeys::sysString, DailyClock::FromUtcTicks(kStart));
        eng::PlayerPrefs::SetString(SaveKeys::differnce, stored);
        At(kStart + kHour);
        eng::LogCapture log;
        LoadScene();
        EXPECT_EQ(log.Count("differnce"), 1);
        EXPECT_FALSE(log.Contains("Claim Reward"));
        EXPECT_EQ(GameConstants::difference, TimeSpan{2 * kHour});
        At(kStart + 2 * kHour);
        QuitApp();
        EXPECT_EQ(StoredSpan(), "03:00:00");

        At(kStart + 23 * kHour);
        log.Clear();
        LoadScene();
        EXPECT_TRUE(log.Contains("Claim Reward"));
        EXPECT_TRUE(DailyRewardManager::awardPending);
        QuitApp();
    }
}

TEST_F(DailyRewardTest, ShowDailyAwardRaisesAfterASecondOnlyWhenSomeoneListens) {
    At(kStart);
    LoadScene();
    auto* manager = eng::GameObject::Find("DailyReward")->GetComponent<DailyRewardManager>();
    manager->StartRoutine(manager->ShowDailyAward());  // nobody listens: nothing to raise
    Frames(70);
    int raised = 0;
    eng::Subscriptions subs;
    subs.Add(DailyRewardManager::OnClaimReward, [&] { ++raised; });
    manager->StartRoutine(manager->ShowDailyAward());
    Frames(55);
    EXPECT_EQ(raised, 0);
    Frames(10);
    EXPECT_EQ(raised, 1);
}

}  // namespace
