// Owns every sound of the game: the three music tracks and the effects, each on its own authored
// audio source. Callers go through SoundManager::instance; volumes come from the stored settings.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {
class AudioSource;
}

class SoundManager : public eng::Behaviour {
  public:
    bool playerDied = false;      // silences enemy fire
    bool levelCompleted = false;  // silences the minigun until the next load
    // The latest manager created.
    static inline eng::Ref<SoundManager> instance;
    float musicValue = 0.6f;
    float soundValue = 0.8f;

    eng::Ref<eng::AudioSource> gp, mm, ss;
    eng::Ref<eng::AudioSource> rocketFireSound, miniGunFireSound, blastSound, enemyDieSound, enemyFireSound,
        buttonClickSound, robotDeath, ignitionFailure, carEngine, carCrash, dialogueBox, levelComplete,
        levelFail, ouch, flyTakeOff, flying, coinSound, stampSound, warningBeep, robotOff, spark, claimReward,
        scrollSound, metalSound;

    bool playRocketSoundOnce = false;

    void Awake() override;

    // Music and looping sounds: on sets the volume and plays, off pauses (the two weapons stop).
    void SetMainMenuMusic(bool on);
    void SetSelectionScreenMusic(bool on);
    void SetGp(bool on);
    void PlayWarningBeepSound(bool on);
    void PlaySparkSound(bool on);
    void PlayRobotOffSound(bool on);
    void SetIgnitionFailureSound(bool on);
    void SetCarEngineSound(bool on);
    void SetMiniGunFiredSound(bool on);
    // The level is over (complete or failed): sets levelCompleted and stops the minigun loop.
    void EndLevel();
    void SetRocketFiredSound(bool on);

    // One-shot effects at the effects volume.
    void PlayButtonClickSound();
    void PlayEnemyDieSound();
    void PlayBlastSound();
    void PlayStampSound();
    void PlaycoinSound();
    void PlayRobotDeathSound();
    void PlayCarCrashSound();
    void PlayDialogueBoxSound();
    void PlayLevelCompleteSound();
    void PlayLevelFailSound();
    void PlayOuchSound();
    void PlayFlyTakeOffSound();
    void PlayClaimRewardSound();
    void PlayScrollSound();
    void PlayMetalSound();
    // Overlapping shots at a third of the effects volume with a random pitch.
    void PlayEnemyFireSound();

    // Settings sliders: the volume as the slider moves, heard at once and not stored...
    void PreviewMusicValue(float v);
    void PreviewSoundValue(float v);
    // ...and the value the player let go of, stored.
    void musicValueChanged(float v);
    void soundValueChanged(float v);
};
