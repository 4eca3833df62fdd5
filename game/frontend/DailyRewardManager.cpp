#include "game/frontend/DailyRewardManager.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/GameConstants.h"
#include "game/state/SaveKeys.h"

void DailyRewardManager::Awake() {
    if (!GameConstants::adjustTimer) {
        GameConstants::adjustTimer = true;
        GameConstants::gameStartTime = DailyClock::Pack(DailyClock::Now());
    }
    if (eng::PlayerPrefs::GetInt(SaveKeys::playingForTheFirstTime, 0) == 0)
        eng::PlayerPrefs::SetInt(SaveKeys::playingForTheFirstTime, 1);

    currentDate = DailyClock::Now();
    if (eng::PlayerPrefs::GetString(SaveKeys::sysString, "").empty()) {
        // The first run has stored no quit yet: it counts from the game's start, so every load of
        // it (each would otherwise start again from zero) sees the whole run so far.
        oldDate = DailyClock::Unpack(GameConstants::gameStartTime);
        GameConstants::difference = DailyClock::ReadSpan(SaveKeys::differnce, TimeSpan::Zero());
        GameConstants::difference += currentDate - oldDate;
    } else {
        oldDate = DailyClock::ReadTime(SaveKeys::sysString, currentDate);
        TimeSpan gap = currentDate - oldDate;
        GameConstants::difference = DailyClock::ReadSpan(SaveKeys::differnce, gap);
        GameConstants::difference += gap;
    }
    eng::Log::Info(std::to_string(GameConstants::difference.Hours()));

    // An award reached in an earlier run and not claimed before it ended is still due.
    if (eng::PlayerPrefs::GetInt(SaveKeys::dailyAwardPending, 0) == 1) awardPending = true;

    if (GameConstants::difference >= ClaimInterval) {
        eng::Log::Info("Claim Reward");
        GameConstants::difference = TimeSpan::Zero();
        awardPending = true;
        // The award is stored before the span goes back to zero: a run ended between the two
        // writes reaches the same claim point again, and the flag keeps it one award.
        eng::PlayerPrefs::SetInt(SaveKeys::dailyAwardPending, 1);
        // The claim point is stored at once. Left in memory until the quit, every further load of
        // this run would find the same stored span and reach the claim point again, and a run
        // that ends without the quit step would hand the same award out at the next launch.
        DailyClock::WriteTime(SaveKeys::sysString, currentDate);
        DailyClock::WriteSpan(SaveKeys::differnce, GameConstants::difference);
    }
}

void DailyRewardManager::OnApplicationQuit() {
    // `difference` already holds the time up to this load's set-up (the stored span plus the time
    // since the stored quit), so only the time since that set-up is added. Adding the whole run
    // from its start would count the time between the start and the latest load twice.
    oldDate = currentDate;
    currentDate = DailyClock::Now();
    GameConstants::difference += currentDate - oldDate;
    eng::Log::Info(DailyClock::FormatSpan(GameConstants::difference));
    DailyClock::WriteTime(SaveKeys::sysString, currentDate);
    DailyClock::WriteSpan(SaveKeys::differnce, GameConstants::difference);
}

eng::Routine DailyRewardManager::ShowDailyAward() {
    co_await eng::Seconds(1);
    if (OnClaimReward.HasSubscribers()) OnClaimReward.Raise();
}
