#include "game/frontend/LevelSelectionScript.h"

#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFocus.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/TutorialOffer.h"
#include "game/levels/LevelHandler.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstants.h"
#include "game/state/SaveKeys.h"

void LevelSelectionScript::Awake() {
    unlockLevels();
    if (AdsUtility::isSdkInitialized()) {
        AdsUtility::showBanner();
        AdsUtility::hideNativeAd(2);
    }
}

void LevelSelectionScript::OnEnable() {
    // Only the screen on display takes a completed video: robot selection has its own reward.
    subscriptions_.Add(AdsUtility::rewardedVideoCompleted, [this] { RewardedVideoComplete(); });
}

void LevelSelectionScript::OnDisable() {
    // Pairs with the Add in OnEnable: a handler left behind would go on answering videos while
    // another screen is on display.
    subscriptions_.Clear();
}

void LevelSelectionScript::unlockLevels() {
    for (int i = 0; i < levelCards->childCount(); ++i) {
        // The stored number is the highest open card, counted from 0: with 2 stored, cards 0, 1
        // and 2 are open and card 3 is locked. With nothing stored only card 0 is open.
        bool locked = i > eng::PlayerPrefs::GetInt(SaveKeys::LevelsUnlocked, 0);
        eng::GameObject* card = levelCards->GetChild(i);
        card->GetChild(0)->SetActive(locked);
        card->GetChild(1)->SetActive(locked);
    }
}

void LevelSelectionScript::LevelCardClicked(int levelNumber) {
    levelNo = levelNumber;
    SoundManager::instance->PlayButtonClickSound();
    bool playable = eng::PlayerPrefs::GetInt(SaveKeys::LevelsUnlocked, 0) >= levelNo ||
                    LevelHandler::IsBattle(levelNumber);
    if (playable) {
        GameConstants::currentLevel = levelNo;
        robotSelection->SetActive(true);
        gameObject()->SetActive(false);
    }
    CustomAnalytics::logDesignEvent("Level_CardClicked_No_" + std::to_string(levelNo + 1));
    AdsUtility::showBanner();
    AdsUtility::hideNativeAd(2);
}

void LevelSelectionScript::watchVideoToPlay(int levelNumber) {
    SoundManager::instance->PlayButtonClickSound();
    // Must be set before the video ends: the completion handler gets no level number and reads it
    // from here.
    levelNo = levelNumber;
    AdsUtility::showRewardedVideo();
    CustomAnalytics::logDesignEvent("Rewarded_Ad_Click");
}

void LevelSelectionScript::RewardedVideoComplete() {
    GameConstants::currentLevel = levelNo;
    // A video watched for another screen can end here (robot selection's coin video, with Back
    // pressed while it plays), when `levelNo` is the card that led there: progress is only ever
    // raised, and only to a story level.
    if (levelNo > eng::PlayerPrefs::GetInt(SaveKeys::LevelsUnlocked, 0) && !LevelHandler::IsBattle(levelNo))
        eng::PlayerPrefs::SetInt(SaveKeys::LevelsUnlocked, levelNo);
    unlockLevels();
    // The card just opened has the focus when the video is gone, not the first card.
    if (levelNo >= 0 && levelNo < levelCards->childCount())
        if (eng::GameObject* card = levelCards->GetChild(levelNo); card && !card->GetChild(0)->activeSelf())
            eng::UiFocus::Focus(card->GetComponent<eng::Button>());
}

void LevelSelectionScript::LockClicked() {
    SoundManager::instance->PlayButtonClickSound();
}

void LevelSelectionScript::ContractsButtonUp() {
    SoundManager::instance->PlayButtonClickSound();
    simpleLevels->SetActive(false);
}

void LevelSelectionScript::ContractsButtonDown() {}

void LevelSelectionScript::BackToSimpleLevelsPressed() {
    SoundManager::instance->PlayButtonClickSound();
    simpleLevels->SetActive(true);
}

void LevelSelectionScript::backButtonPressed() {
    SoundManager::instance->PlayButtonClickSound();
    eng::SceneManager::LoadScene("GamePlay");
}

void LevelSelectionScript::TutorialClicked() {
    SoundManager::instance->PlayButtonClickSound();
    TutorialOffer::LaunchTutorial();
}
