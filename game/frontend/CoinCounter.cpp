/*
 * Reads the stored balance every frame, but rebuilds the label's text only when the number has
 * changed.
 */
#include "game/frontend/CoinCounter.h"

#include <string>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/state/SaveKeys.h"

void CoinCounter::Refresh() {
    int coins = eng::PlayerPrefs::GetInt(SaveKeys::coins, 0);
    if (coins == shown_) return;
    shown_ = coins;
    label->text = std::to_string(coins);
}
