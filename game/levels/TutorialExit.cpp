/*
 * Listens to the tutorial's two events while enabled, playing a sound for one and opening the
 * completion panel for the other. The continue and skip buttons both end in BackToLevelSelection,
 * which loads the game scene once. What was finished or answered is stored in PlayerPrefs before
 * that load.
 */
#include "game/levels/TutorialExit.h"

#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "game/frontend/SoundManager.h"
#include "game/hud/GpUiManager.h"
#include "game/levels/TutorialHandler.h"
#include "game/state/GameConstants.h"
#include "game/state/SaveKeys.h"

namespace {
SoundManager* Sound() {
    return SoundManager::instance.get();
}
void SetShown(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void TutorialExit::OnEnable() {
    subscriptions_.Add(TutorialHandler::DisableJoyStick, [] {
        if (SoundManager* s = Sound()) s->PlayDialogueBoxSound();
    });
    subscriptions_.Add(TutorialHandler::LevelCompleteHandler, [this] { ShowDone(); });
}

// The events are static and outlive this object, and one handler captures `this`, so the
// subscriptions must not survive it.
void TutorialExit::OnDisable() {
    subscriptions_.Clear();
}

void TutorialExit::LateUpdate() {
    // Repeated on every late update because other code may switch these objects on at any moment;
    // those already off are left alone.
    for (auto& r : keptAway)
        if (eng::GameObject* o = r.get(); o && o->activeSelf()) o->SetActive(false);
}

void TutorialExit::ShowDone() {
    eng::PlayerPrefs::SetInt(SaveKeys::TutorialFinished, 1);
    // Finishing answers the offer too, so both keys are set here and the continue button has
    // nothing left to store.
    eng::PlayerPrefs::SetInt(SaveKeys::TutorialOffered, 1);
    if (SoundManager* s = Sound()) s->PlayLevelCompleteSound();
    SetShown(controls, false);
    SetShown(skipButton, false);
    SetShown(donePanel, true);
}

void TutorialExit::ContinueClicked() {
    BackToLevelSelection();
}

void TutorialExit::SkipClicked() {
    // Leaving early still counts as an answer to the offer: it is not pressed on the player again.
    eng::PlayerPrefs::SetInt(SaveKeys::TutorialOffered, 1);
    BackToLevelSelection();
}

void TutorialExit::BackToLevelSelection() {
    // The flag is not reset here, so a second press, on either button, cannot load the scene
    // twice.
    if (leaving_) return;
    leaving_ = true;
    if (SoundManager* s = Sound()) s->PlayButtonClickSound();
    // Level selection with the first level ready to play; nothing of the player's progress changes.
    GameConstants::TakeToSs = true;
    GameConstants::currentLevel = 0;
    if (GpUiManager* hud = GpUiManager::instance.get()) hud->ShowLoading();
    eng::SceneManager::LoadScene("GamePlay");
}
