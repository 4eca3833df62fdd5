/*
 * Opens with a chime, takes its text from outside through SetObjectiveText, and on OK sets the
 * time scale back to 1, raises ShowControls with its own object and turns the common controls on.
 * The first two levels also get a hint, gated by saved flags.
 */
#include "game/hud/ObjectiveDialogueHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/SaveKeys.h"

void ObjectiveDialogueHandler::Start() {
    // Only the dialog's first opening chimes; later objectives of the level open it silently.
    SoundManager* sound = SoundManager::instance.get();
    if (!sound) return;
    if (eng::AudioSource* box = sound->dialogueBox.get()) {
        box->SetVolume(sound->soundValue);
        box->Play();
    }
}

void ObjectiveDialogueHandler::SetObjectiveText(const std::string& text) {
    objectiveText = text;
    // The string is kept even when no text field is set.
    if (eng::Text* field = objectiveTextField.get()) field->text = text;
}

void ObjectiveDialogueHandler::OkButtonClicked() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClickSound();
    eng::Time::SetTimeScale(1.f);
    ShowControls.Raise(gameObject());
    for (auto& r : commoncontrols)
        if (eng::GameObject* o = r.get()) o->SetActive(true);
    // Levels count from 0. A missing key reads as 0, so the first OK on level 0 shows the hint and
    // stores 1; later presses read 1 and skip it.
    if (GameConstants::currentLevel == 0 && eng::PlayerPrefs::GetInt(SaveKeys::okTutorial, 0) == 0) {
        if (eng::GameObject* hint = tutorial.get()) hint->SetActive(true);
        eng::PlayerPrefs::SetInt(SaveKeys::okTutorial, 1);
    }
    if (GameConstants::currentLevel == 1 && eng::PlayerPrefs::GetInt(SaveKeys::okTutorial1, 0) == 0) {
        if (eng::GameObject* hint = tutorial1.get()) hint->SetActive(true);
        eng::PlayerPrefs::SetInt(SaveKeys::okTutorial1, 1);
    }
}
