/*
 * Each enable starts a timed wait that ends by deactivating the object.
 */
#include "game/hud/HintTimeout.h"

void HintTimeout::OnEnable() {
    StartRoutine(HideLater());
}

eng::Routine HintTimeout::HideLater() {
    co_await eng::Seconds(seconds);
    gameObject()->SetActive(false);
}
