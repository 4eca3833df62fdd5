/*
 * Adds BonusCoins to the stored balance, hides the panel and records the claim; a balance of 50
 * becomes 1050.
 */
#include "game/frontend/welcomebonus.h"

#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveKeys.h"

void welcomebonus::Onclaim() {
    eng::PlayerPrefs::SetInt(SaveKeys::coins, eng::PlayerPrefs::GetInt(SaveKeys::coins, 0) + BonusCoins);
    gameObject()->SetActive(false);
    eng::PlayerPrefs::SetInt(SaveKeys::welcomeBonus, 1);
}
