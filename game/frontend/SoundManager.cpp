#include "game/frontend/SoundManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "game/state/SaveKeys.h"

namespace {

// Switching a sound on sets its volume at the moment of playing, so a slider change reaches it at
// its next start; switching off pauses it.
void Switch(const eng::Ref<eng::AudioSource>& source, bool on, float volume) {
    if (on) {
        source->SetVolume(volume);
        source->Play();
    } else {
        source->Pause();
    }
}

void OneShot(const eng::Ref<eng::AudioSource>& source, float volume) {
    source->SetVolume(volume);
    source->Play();
}

}  // namespace

void SoundManager::Awake() {
    instance = this;
    musicValue = eng::PlayerPrefs::GetFloat(SaveKeys::musicValue, SaveKeys::musicValueDefault);
    soundValue = eng::PlayerPrefs::GetFloat(SaveKeys::fxValue, SaveKeys::fxValueDefault);
    // Sounds the manager does not own (the player's clang, conversion, boost, jet and rockets) hear
    // the effects slider through their group.
    eng::AudioMixer::SetVolume(eng::AudioGroup::Effects, soundValue);
}

void SoundManager::SetMainMenuMusic(bool on) {
    Switch(mm, on, musicValue);
}
void SoundManager::SetSelectionScreenMusic(bool on) {
    Switch(ss, on, musicValue);
}
void SoundManager::SetGp(bool on) {
    Switch(gp, on, musicValue);
}
// The warning beep, spark and robot-off loops follow the music slider.
void SoundManager::PlayWarningBeepSound(bool on) {
    Switch(warningBeep, on, musicValue);
}
void SoundManager::PlaySparkSound(bool on) {
    Switch(spark, on, musicValue);
}
void SoundManager::PlayRobotOffSound(bool on) {
    Switch(robotOff, on, musicValue);
}
void SoundManager::SetIgnitionFailureSound(bool on) {
    Switch(ignitionFailure, on, soundValue);
}
void SoundManager::SetCarEngineSound(bool on) {
    Switch(carEngine, on, soundValue);
}

void SoundManager::SetMiniGunFiredSound(bool on) {
    // Once the level is over the loop cannot start again, but "off" still stops it.
    if (on && !levelCompleted) {
        // Called every frame while firing: a playing loop is left alone so the sound stays continuous.
        if (!miniGunFireSound->isPlaying()) {
            miniGunFireSound->SetVolume(soundValue);
            miniGunFireSound->Play();
        }
    } else {
        miniGunFireSound->Stop();
    }
}

void SoundManager::EndLevel() {
    levelCompleted = true;
    // Fire held at the last kill would leave the loop playing under the dialog.
    if (eng::AudioSource* gun = miniGunFireSound.get()) gun->Stop();
}

void SoundManager::SetRocketFiredSound(bool on) {
    if (on) {
        if (playRocketSoundOnce) return;
        playRocketSoundOnce = true;
        rocketFireSound->SetVolume(soundValue);
        rocketFireSound->Play();
    } else {
        rocketFireSound->Stop();
    }
}

void SoundManager::PlayButtonClickSound() {
    OneShot(buttonClickSound, soundValue);
}
void SoundManager::PlayEnemyDieSound() {
    OneShot(enemyDieSound, soundValue);
}
void SoundManager::PlayBlastSound() {
    OneShot(blastSound, soundValue);
}
void SoundManager::PlayStampSound() {
    OneShot(stampSound, soundValue);
}
void SoundManager::PlaycoinSound() {
    OneShot(coinSound, soundValue);
}
void SoundManager::PlayRobotDeathSound() {
    OneShot(robotDeath, soundValue);
}
void SoundManager::PlayCarCrashSound() {
    OneShot(carCrash, soundValue);
}
void SoundManager::PlayDialogueBoxSound() {
    OneShot(dialogueBox, soundValue);
}
void SoundManager::PlayLevelCompleteSound() {
    OneShot(levelComplete, soundValue);
}
void SoundManager::PlayLevelFailSound() {
    OneShot(levelFail, soundValue);
}
void SoundManager::PlayOuchSound() {
    OneShot(ouch, soundValue);
}
void SoundManager::PlayFlyTakeOffSound() {
    OneShot(flyTakeOff, soundValue);
}
void SoundManager::PlayClaimRewardSound() {
    OneShot(claimReward, soundValue);
}
void SoundManager::PlayScrollSound() {
    OneShot(scrollSound, soundValue);
}
void SoundManager::PlayMetalSound() {
    OneShot(metalSound, soundValue);
}

void SoundManager::PlayEnemyFireSound() {
    if (playerDied) return;
    enemyFireSound->SetVolume(soundValue / 3.f);
    enemyFireSound->SetPitch(eng::Random::Range(0.86f, 1.0f));
    // Shots overlap instead of restarting one another.
    if (enemyFireSound->volume() > 0.f) enemyFireSound->PlayOneShot(enemyFireSound->clip(), 0.2f);
}

void SoundManager::PreviewMusicValue(float v) {
    musicValue = v;
    mm->SetVolume(v);
}

void SoundManager::PreviewSoundValue(float v) {
    soundValue = v;
    // The effects playing now (the engine, the fire) follow the slider as it moves.
    eng::AudioMixer::SetVolume(eng::AudioGroup::Effects, v);
}

void SoundManager::musicValueChanged(float v) {
    PreviewMusicValue(v);
    eng::PlayerPrefs::SetFloat(SaveKeys::musicValue, v);
}

void SoundManager::soundValueChanged(float v) {
    PreviewSoundValue(v);
    eng::PlayerPrefs::SetFloat(SaveKeys::fxValue, v);
    eng::AudioMixer::SetVolume(eng::AudioGroup::Effects, v);
}
