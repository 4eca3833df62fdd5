/*
 * Forwards a button's click to the shared sound manager, which must already exist.
 */
#include "game/frontend/Testing.h"

#include "game/frontend/SoundManager.h"

void Testing::ButtonClicked() {
    SoundManager::instance->PlayButtonClickSound();
}
