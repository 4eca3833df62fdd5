/*
 * Decides from three stored values whether the offer dialog shows, and handles its two answers.
 * Either answer stores TutorialOffered, so the dialog stays hidden on later loads.
 */
#include "game/frontend/TutorialOffer.h"

#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/SaveKeys.h"

// Missing values count as 0, so an empty store gets the offer; a single nonzero value, such as
// LevelsUnlocked at 1, rules it out.
bool TutorialOffer::ShouldOffer() {
    return eng::PlayerPrefs::GetInt(SaveKeys::TutorialOffered, 0) == 0 &&
           eng::PlayerPrefs::GetInt(SaveKeys::TutorialFinished, 0) == 0 &&
           eng::PlayerPrefs::GetInt(SaveKeys::LevelsUnlocked, 0) == 0;
}

// Both flags are set before the load so that GamePlay starts with the tutorial chosen and no level
// pending.
void TutorialOffer::LaunchTutorial() {
    GameConstants::PlayTutorial = true;
    GameConstants::PlayLevel = false;
    eng::SceneManager::LoadScene("GamePlay");
}

void TutorialOffer::Awake() {
    if (eng::GameObject* d = offerDialogue.get()) d->SetActive(ShouldOffer());
}

void TutorialOffer::PlayTutorialClicked() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClickSound();
    eng::PlayerPrefs::SetInt(SaveKeys::TutorialOffered, 1);
    LaunchTutorial();
}

void TutorialOffer::NotNowClicked() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClickSound();
    eng::PlayerPrefs::SetInt(SaveKeys::TutorialOffered, 1);
    if (eng::GameObject* d = offerDialogue.get()) d->SetActive(false);
}
