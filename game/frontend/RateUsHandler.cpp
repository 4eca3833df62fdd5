/*
 * Answers the prompt's three buttons, and each answer hides the panel. Rate and Never both store
 * RateUs as 1; Not now leaves it untouched, which is what keeps the prompt eligible to return.
 */
#include "game/frontend/RateUsHandler.h"

#include "engine/store/PlayerPrefs.h"
#include "game/frontend/SoundManager.h"
#include "game/services/AdsUtility.h"
#include "game/state/SaveKeys.h"

void RateUsHandler::RateUsClicked() {
    SoundManager::instance->PlayButtonClickSound();
    eng::PlayerPrefs::SetInt(SaveKeys::RateUs, 1);
    AdsUtility::openRateApp();
    gameObject()->SetActive(false);
}

void RateUsHandler::NotNowClicked() {
    SoundManager::instance->PlayButtonClickSound();
    gameObject()->SetActive(false);
}

void RateUsHandler::NeverClicked() {
    eng::PlayerPrefs::SetInt(SaveKeys::RateUs, 1);
    SoundManager::instance->PlayButtonClickSound();
    gameObject()->SetActive(false);
}
