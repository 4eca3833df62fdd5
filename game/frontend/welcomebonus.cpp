#include "game/frontend/welcomebonus.h"

#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveKeys.h"

void welcomebonus::Onclaim() {
    {
        // The coins and the flag that they were paid are kept together, so the bonus is paid once.
        eng::PlayerPrefs::Transaction save;
        eng::PlayerPrefs::SetInt(SaveKeys::coins, eng::PlayerPrefs::GetInt(SaveKeys::coins, 0) + BonusCoins);
        eng::PlayerPrefs::SetInt(SaveKeys::welcomeBonus, 1);
    }
    gameObject()->SetActive(false);
}
