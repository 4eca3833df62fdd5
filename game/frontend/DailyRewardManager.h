// The daily-reward clock: real time since the last claim point, kept across app runs in "sysString"
// (when the app last quit) and "differnce" (the span accumulated by then). Every 24 hours it reaches
// a claim point; the main menu then opens the daily-award panel through OnClaimReward.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/state/DailyClock.h"

class DailyRewardManager;
using ClaimReward = eng::Event<DailyRewardManager>;

class DailyRewardManager : public eng::Behaviour {
  public:
    static constexpr TimeSpan ClaimInterval = TimeSpan{24 * TimeSpan::TicksPerHour};

    LocalTime currentDate;
    LocalTime oldDate;
    static inline ClaimReward OnClaimReward{"DailyRewardManager.OnClaimReward"};

    // An award is due and not claimed yet: reached in this run, or stored by an earlier one
    // ("dailyAwardPending").
    static inline bool awardPending = false;

    // The clock's set-up, at every load of the scene.
    void Awake() override;
    // Adds this run's time and stores both keys.
    void OnApplicationQuit() override;
    eng::Routine ShowDailyAward();

    static void ResetForTests() {
        awardPending = false;
        OnClaimReward.Reset();
    }
};
