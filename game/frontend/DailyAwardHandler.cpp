#include "game/frontend/DailyAwardHandler.h"

#include "engine/store/PlayerPrefs.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/frontend/SoundManager.h"
#include "game/state/SaveKeys.h"

void DailyAwardHandler::ClaimAwardClicked() {
    SoundManager::instance->PlayClaimRewardSound();
    eng::PlayerPrefs::SetInt(SaveKeys::coins, eng::PlayerPrefs::GetInt(SaveKeys::coins, 0) + AwardCoins);
    // After the coins: a run ended between the two writes offers the award once more rather than
    // losing it.
    eng::PlayerPrefs::SetInt(SaveKeys::dailyAwardPending, 0);
    DailyRewardManager::awardPending = false;
    gameObject()->SetActive(false);
}

void DailyAwardHandler::playStampSound() {
    SoundManager::instance->PlayStampSound();
}

void DailyAwardHandler::playScrollSound() {
    SoundManager::instance->PlayScrollSound();
}
