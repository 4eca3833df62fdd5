#include "game/hud/PlayFocus.h"

#include "engine/core/Time.h"
#include "game/hud/DialogInputLock.h"
#include "game/hud/GpUiManager.h"
#include "game/state/GameConstants.h"

namespace {

bool Open(const eng::Ref<eng::GameObject>& dialog) {
    eng::GameObject* o = dialog.get();
    return o && o->activeInHierarchy();
}

}  // namespace

bool PlayFocus::PlayerInControl() {
    GpUiManager* hud = GpUiManager::instance.get();
    if (!hud || !hud->gameObject()->activeInHierarchy() || hud->isGamePaused) return false;
    // The dialogs that hold the robot's controls hold the mouse's look too.
    if (DialogInputLock::Locked()) return false;
    if (GameConstants::levelComplete || GameConstants::levelFailed) return false;
    // The pause (0.00001) and the end-of-level dialogs (0.05) slow the world down.
    if (eng::Time::timeScale() < 0.5f) return false;
    return !Open(hud->pauseDialogue) && !Open(hud->objectiveDialogue) && !Open(hud->levelCompleteDialogue) &&
           !Open(hud->levelFailDialogue) && !Open(hud->revive_dilog);
}
