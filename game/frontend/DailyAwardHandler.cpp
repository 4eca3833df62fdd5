#include "game/frontend/DailyAwardHandler.h"

#include "engine/store/PlayerPrefs.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/frontend/SoundManager.h"
#include "game/state/SaveKeys.h"

void DailyAwardHandler::ClaimAwardClicked() {
    SoundManager::instance->PlayClaimRewardSound();
    {
        // The coins and the award's end are kept together: paid once, never lost.
        eng::PlayerPrefs::Transaction save;
        eng::PlayerPrefs::SetInt(SaveKeys::coins, eng::PlayerPrefs::GetInt(SaveKeys::coins, 0) + AwardCoins);
        eng::PlayerPrefs::SetInt(SaveKeys::dailyAwardPending, 0);
    }
    DailyRewardManager::awardPending = false;
    gameObject()->SetActive(false);
}

void DailyAwardHandler::playStampSound() {
    SoundManager::instance->PlayStampSound();
}

void DailyAwardHandler::playScrollSound() {
    SoundManager::instance->PlayScrollSound();
}
