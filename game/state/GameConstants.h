// The run-time state that outlives every reload of "GamePlay": navigation flags, the level and robot
// being played, the outcome flags and the daily-reward clock. Memory only, never persisted.
#pragma once

#include <cstdint>

#include "game/state/DailyClock.h"

class GameConstants {
  public:
    static inline int currentLevel = 0;
    // Index of the last story mission.
    static constexpr int TotalLevels = 11;
    static inline bool PlayLevel = false;
    static inline bool TakeToSs = false;
    static inline bool takeToMm = false;
    static inline bool levelComplete = false;
    static inline bool levelFailed = false;
    static inline int currentRobot = 0;
    // 0: the level timer ran out; 1: the robot or the flying craft was destroyed.
    static inline int reasonOfFailure = 0;
    static inline bool isShowingWarning = false;
    // Daily-reward clock (packed time value, accumulated span, start taken this run).
    static inline int64_t gameStartTime = 0;
    static inline TimeSpan difference{};
    static inline bool adjustTimer = false;
    // Armed before a scene load to bring up the guided tutorial instead of a screen or a level.
    static inline bool PlayTutorial = false;

    // The values of a fresh process launch (tests).
    static void ResetForTests() {
        currentLevel = 0;
        PlayLevel = TakeToSs = takeToMm = false;
        levelComplete = levelFailed = false;
        currentRobot = 0;
        reasonOfFailure = 0;
        isShowingWarning = false;
        gameStartTime = 0;
        difference = TimeSpan{};
        adjustTimer = false;
        PlayTutorial = false;
    }
};
