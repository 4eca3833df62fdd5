// Names of the saved-progress keys, each field holding the key it is named after, and the default every
// read of that key passes. Keys are stored exactly as spelled, misspellings included.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class SaveKeys {
  public:
    // Progress and economy.
    static constexpr const char* LevelsUnlocked = "LevelsUnlocked";
    static constexpr const char* coins = "coins";
    static constexpr const char* robot1 = "robot1";
    static constexpr const char* robot2 = "robot2";
    static constexpr const char* robot3 = "robot3";
    static constexpr const char* RobotSelectionFirstTime = "RobotSelectionFirstTime";
    static constexpr const char* welcomeBonus = "welcomeBonus";
    static constexpr const char* revive = "revive";
    // Settings and prompts.
    static constexpr const char* musicValue = "musicValue";
    static constexpr const char* fxValue = "fxValue";
    static constexpr const char* RateUs = "RateUs";
    static constexpr const char* RateIt = "RateIt";
    static constexpr const char* okTutorial = "okTutorial";
    static constexpr const char* okTutorial1 = "okTutorial1";
    static constexpr const char* ConsentAccepted = "ConsentAccepted";
    static constexpr const char* ConsentValue = "ConsentValue";
    // The consent answer itself: 1 yes, 0 no. A store from before it was kept lacks it.
    static constexpr const char* ConsentGiven = "ConsentGiven";
    // Other.
    static constexpr const char* playingForTheFirstTime = "playingForTheFirstTime";
    static constexpr const char* Tutorial_Done = "Tutorial_Done";
    // 1 once the player answered the tutorial's offer on level selection (played it or declined).
    static constexpr const char* TutorialOffered = "TutorialOffered";
    // 1 once the tutorial has been played to its end; it is not offered again then.
    static constexpr const char* TutorialFinished = "TutorialFinished";
    // Daily-reward clock (strings; see DailyClock).
    static constexpr const char* sysString = "sysString";
    static constexpr const char* differnce = "differnce";
    // 1 from the claim point the clock reached until the daily award is claimed, so an award not
    // claimed before a quit is still offered at the next launch.
    static constexpr const char* dailyAwardPending = "dailyAwardPending";

    // The desktop options (GameOptions, KeyBindings), under a prefix no other key uses.
    static constexpr const char* appUiScale = "app.uiScale";
    static constexpr const char* appLookSensitivity = "app.lookSensitivity";
    static constexpr const char* appInvertY = "app.invertY";
    static constexpr const char* appPadLookSensitivity = "app.padLookSensitivity";
    static constexpr const char* appPadInvertY = "app.padInvertY";
    static constexpr const char* appMouseLookAlways = "app.mouseLookAlways";
    static constexpr const char* appPauseOnFocusLoss = "app.pauseOnFocusLoss";
    static constexpr const char* appGles = "app.gles";
    static constexpr const char* appFrameCap = "app.frameCap";
    static constexpr const char* appGraphics = "app.graphics";
    static constexpr const char* appRenderScale = "app.renderScale";
    // The GRAPHICS level and scene scale the game settled on when left to pick (the next start
    // begins there): "level:percent".
    static constexpr const char* appGraphicsPicked = "app.graphicsPicked";
    static constexpr const char* appVsync = "app.vsync";
    static constexpr const char* appFullscreen = "app.fullscreen";
    static constexpr const char* appWindowWidth = "app.windowWidth";
    static constexpr const char* appWindowHeight = "app.windowHeight";
    // Followed by an action's id ("app.key.fire"): the name of the physical key bound to it.
    static constexpr const char* appKeyPrefix = "app.key.";

    // Defaults passed at every read.
    static constexpr float musicValueDefault = 0.6f;
    static constexpr float fxValueDefault = 0.8f;
    static constexpr int32_t RateItDefault = 1;
    static constexpr int32_t ConsentGivenUnknown = -1;

    // Every int key with its default (all 0 but "RateIt" and "ConsentGiven").
    static const std::vector<std::pair<const char*, int32_t>>& IntKeys() {
        static const std::vector<std::pair<const char*, int32_t>> keys = {
            {LevelsUnlocked, 0},
            {coins, 0},
            {robot1, 0},
            {robot2, 0},
            {robot3, 0},
            {RobotSelectionFirstTime, 0},
            {welcomeBonus, 0},
            {revive, 0},
            {RateUs, 0},
            {RateIt, RateItDefault},
            {okTutorial, 0},
            {okTutorial1, 0},
            {ConsentAccepted, 0},
            {ConsentValue, 0},
            {ConsentGiven, ConsentGivenUnknown},
            {playingForTheFirstTime, 0},
            {Tutorial_Done, 0},
            {TutorialOffered, 0},
            {TutorialFinished, 0},
            {dailyAwardPending, 0},
        };
        return keys;
    }
    static const std::vector<std::pair<const char*, float>>& FloatKeys() {
        static const std::vector<std::pair<const char*, float>> keys = {{musicValue, musicValueDefault},
                                                                        {fxValue, fxValueDefault}};
        return keys;
    }
};
