#include "game/frontend/MainMenuHandler.h"

#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/frontend/OptionsScreen.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/TutorialOffer.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/SaveKeys.h"

void MainMenuHandler::OnEnable() {
    // If the menu is switched off during the one-second wait, this handler is gone and the panel
    // stays shut, but the award remains pending because only a claim clears it.
    subscriptions_.Add(DailyRewardManager::OnClaimReward, [this] {
        if (dailyAwardDialogue) dailyAwardDialogue->SetActive(true);
    });
}

void MainMenuHandler::OnDisable() {
    subscriptions_.Clear();
}

void MainMenuHandler::Start() {
    CustomAnalytics::logDesignEvent("MainMenu_Scene_Start");
    ShowRateUsDialogue();
    SoundManager::instance->SetMainMenuMusic(true);
    if (AdsUtility::isSdkInitialized()) {
        AdsUtility::showBanner();
        AdsUtility::hideNativeAd(2);
    }
    // The award waits for a menu visit, whichever load reached the claim point.
    if (DailyRewardManager::awardPending && dailyReward)
        dailyReward->StartRoutine(dailyReward->ShowDailyAward());
}

void MainMenuHandler::Update() {
    // Held, not pressed: while the key stays down the request repeats once a second.
    // Over the options screen the back key only closes that screen. A tap shorter than a frame is
    // already up again when the frame runs: its press still counts, once.
    const bool back = eng::Input::GetKey("escape") || eng::Input::GetKeyDown("escape");
    if (back && !once && !OptionsScreen::AnyOpen()) {
        once = true;
        AdsUtility::showExitAd();
        StartRoutine(EnableExitAd());
    }
}

eng::Routine MainMenuHandler::EnableExitAd() {
    co_await eng::Seconds(1);
    once = false;
}

void MainMenuHandler::ShowRateUsDialogue() {
    int rateUs = eng::PlayerPrefs::GetInt(SaveKeys::RateUs, 0);
    int rateIt = eng::PlayerPrefs::GetInt(SaveKeys::RateIt, SaveKeys::RateItDefault);
    // With counts 3, 4, 5 and 6 the prompt shows at 3 and 6. Any non-zero RateUs silences it for
    // good, though the count still goes up.
    if (rateUs == 0 && rateIt % 3 == 0) rateUsDialogue->SetActive(true);
    eng::PlayerPrefs::SetInt(SaveKeys::RateIt, rateIt + 1);
}

void MainMenuHandler::PlayButtonClicked() {
    SoundManager& sound = *SoundManager::instance;
    sound.PlayButtonClickSound();
    sound.SetMainMenuMusic(false);
    sound.SetSelectionScreenMusic(true);
    levelSelection->SetActive(true);
    dummyEnvironment->SetActive(false);
    gameObject()->SetActive(false);
    AdsUtility::showBanner();
    AdsUtility::hideNativeAd(2);
}

void MainMenuHandler::SettingsClicked() {
    SoundManager::instance->PlayButtonClickSound();
    settingsDialogue->SetActive(true);
}

void MainMenuHandler::AboutUsClicked() {
    SoundManager::instance->PlayButtonClickSound();
    aboutUsDialogue->SetActive(true);
}

void MainMenuHandler::TutorialClicked() {
    SoundManager::instance->PlayButtonClickSound();
    TutorialOffer::LaunchTutorial();
}
