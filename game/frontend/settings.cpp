#include "game/frontend/settings.h"

#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "game/frontend/SoundManager.h"
#include "game/services/AdsUtility.h"
#include "game/state/SaveKeys.h"

void settings::Start() {
    // Showing the stored volumes is no change of them: nothing is previewed or stored for it.
    musicSlider->SetValueWithoutNotify(SoundManager::instance->musicValue);
    soundSlider->SetValueWithoutNotify(SoundManager::instance->soundValue);
}

// A drag sends a change per mouse motion; storing each would put a disk write in every one of them.
void settings::MusicSliderValueChanged() {
    SoundManager::instance->PreviewMusicValue(musicSlider->value());
}

void settings::SoundSliderValueChanged() {
    SoundManager::instance->PreviewSoundValue(soundSlider->value());
}

void settings::MusicSliderCommitted() {
    SoundManager::instance->musicValueChanged(musicSlider->value());
}

void settings::SoundSliderCommitted() {
    SoundManager::instance->soundValueChanged(soundSlider->value());
}

void settings::RateUsClicked() {
    SoundManager::instance->PlayButtonClickSound();
    // The main menu's rate-us prompt never opens again.
    eng::PlayerPrefs::SetInt(SaveKeys::RateUs, 1);
    AdsUtility::openRateApp();
}

void settings::OptionsClicked() {
    SoundManager::instance->PlayButtonClickSound();
    if (OptionsScreen* o = optionsScreen.get()) o->Open(gameObject());
}

void settings::BackButtonClicked() {
    SoundManager::instance->PlayButtonClickSound();
    eng::SceneManager::LoadScene("GamePlay");
}
