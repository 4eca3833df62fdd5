#include "game/frontend/DailyAwardHandler.h"

#include "engine/store/PlayerPrefs.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/frontend/SoundManager.h"
#include "game/state/SaveKeys.h"

void DailyAwardHandler::ClaimAwardClicked() {
    SoundManager::instance->PlayClaimRewardSound();
    eng::PlayerPrefs::SetInt(SaveKeys::coins, eng::PlayerPrefs::GetInt(SaveKeys::coins, 0) + AwardCoins);
    DailyRewardManager::awardPending = false;
    gameObject()->SetActive(false);
}

void DailyAwardHandler::playStampSound() {
    SoundManager::instance->PlayStampSound();
}

void DailyAwardHandler::playScrollSound() {
    SoundManager::instance->PlayScrollSound();
}
