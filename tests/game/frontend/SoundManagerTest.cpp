// Every sound operation: which volume it takes, what "off" does, and the rules of the minigun, the
// rocket and enemy fire.
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "SoundFixture.h"
#include "game/state/SaveKeys.h"

namespace {

// Drives a SoundManager built from the shared fixture and reads the result off its audio sources:
// playing, paused, volume, pitch and one-shot count. Tests that only need a volume write
// musicValue or soundValue directly, while those about the sliders go through the change methods,
// which also store the value. Operations that share a rule are listed in tables of member pointers
// and run through one loop. Each test calls Build first, since sm_ is null until then.
class SoundManagerTest : public GameFixture {
  protected:
    void Build() {
        Load("sound", [this] { sm_ = BuildSoundManager(); });
    }
    SoundManager* sm_ = nullptr;
};

TEST_F(SoundManagerTest, VolumesComeFromTheStoreWhenCreated) {
    Build();
    EXPECT_FLOAT_EQ(sm_->musicValue, 0.6f);
    EXPECT_FLOAT_EQ(sm_->soundValue, 0.8f);
    EXPECT_EQ(SoundManager::instance.get(), sm_);

    // Stored before the next Load because the manager reads its volumes while it is being created;
    // the first manager above found nothing stored and took 0.6 and 0.8.
    eng::PlayerPrefs::SetFloat(SaveKeys::musicValue, 0.25f);
    eng::PlayerPrefs::SetFloat(SaveKeys::fxValue, 0.5f);
    SoundManager* second = nullptr;
    Load("two", [&] {
        sm_ = BuildSoundManager();
        second = BuildSoundManager();
    });
    EXPECT_EQ(SoundManager::instance.get(), second);  // the latest created, not the first
    // sm_ is the earlier of the two managers. Losing the instance slot does not stop it from
    // having read the stored volumes.
    EXPECT_FLOAT_EQ(sm_->musicValue, 0.25f);
    EXPECT_FLOAT_EQ(sm_->soundValue, 0.5f);
}

TEST_F(SoundManagerTest, SwitchedSoundsTakeTheirVolumeAndPauseOrStopWhenOff) {
    Build();
    // Two different values, so that the volume found on a source tells which of the two it was
    // given.
    sm_->musicValue = 0.3f;
    sm_->soundValue = 0.7f;
    using S = SoundManager;
    // One switched operation with the source it drives. music picks the expected volume, and
    // stopsWhenOff tells a full stop from a pause that can be resumed.
    struct Case {
        const char* name;
        void (S::*op)(bool);
        eng::Ref<eng::AudioSource> S::*source;
        bool music;
        bool stopsWhenOff;
    };
    const Case cases[] = {
        {"SetMainMenuMusic", &S::SetMainMenuMusic, &S::mm, true, false},
        {"SetSelectionScreenMusic", &S::SetSelectionScreenMusic, &S::ss, true, false},
        {"SetGp", &S::SetGp, &S::gp, true, false},
        {"PlayWarningBeepSound", &S::PlayWarningBeepSound, &S::warningBeep, true, false},
        {"PlaySparkSound", &S::PlaySparkSound, &S::spark, true, false},
        {"PlayRobotOffSound", &S::PlayRobotOffSound, &S::robotOff, true, false},
        {"SetIgnitionFailureSound", &S::SetIgnitionFailureSound, &S::ignitionFailure, false, false},
        {"SetCarEngineSound", &S::SetCarEngineSound, &S::carEngine, false, false},
        {"SetMiniGunFiredSound", &S::SetMiniGunFiredSound, &S::miniGunFireSound, false, true},
        {"SetRocketFiredSound", &S::SetRocketFiredSound, &S::rocketFireSound, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::AudioSource& src = *(sm_->*c.source);
        // The rocket row starts only because this manager is fresh: once its sound has played,
        // playRocketSoundOnce blocks another start.
        std::invoke(c.op, *sm_, true);
        EXPECT_TRUE(src.isPlaying());
        EXPECT_FLOAT_EQ(src.volume(), c.music ? 0.3f : 0.7f);
        std::invoke(c.op, *sm_, false);
        EXPECT_FALSE(src.isPlaying());
        // Not playing holds for both endings, so the paused flag is what separates them. The
        // minigun and the rocket must be stopped, the other rows paused.
        EXPECT_EQ(src.isPaused(), !c.stopsWhenOff);
    }
}

TEST_F(SoundManagerTest, OneShotsPlayAtTheEffectsVolume) {
    Build();
    sm_->soundValue = 0.45f;
    using S = SoundManager;
    // One-shot operations take no argument and have no off state, so a row needs just the method
    // and its source.
    const std::pair<void (S::*)(), eng::Ref<eng::AudioSource> S::*> cases[] = {
        {&S::PlayButtonClickSound, &S::buttonClickSound},
        {&S::PlayEnemyDieSound, &S::enemyDieSound},
        {&S::PlayBlastSound, &S::blastSound},
        {&S::PlayStampSound, &S::stampSound},
        {&S::PlaycoinSound, &S::coinSound},
        {&S::PlayRobotDeathSound, &S::robotDeath},
        {&S::PlayCarCrashSound, &S::carCrash},
        {&S::PlayDialogueBoxSound, &S::dialogueBox},
        {&S::PlayLevelCompleteSound, &S::levelComplete},
        {&S::PlayLevelFailSound, &S::levelFail},
        {&S::PlayOuchSound, &S::ouch},
        {&S::PlayFlyTakeOffSound, &S::flyTakeOff},
        {&S::PlayClaimRewardSound, &S::claimReward},
        {&S::PlayScrollSound, &S::scrollSound},
        {&S::PlayMetalSound, &S::metalSound},
    };
    for (auto [op, source] : cases) {
        eng::AudioSource& src = *(sm_->*source);
        // The fixture names the object after its source, which makes a failure point at the row.
        SCOPED_TRACE(src.gameObject()->name);
        std::invoke(op, *sm_);
        EXPECT_TRUE(src.isPlaying());
        EXPECT_FLOAT_EQ(src.volume(), 0.45f);
    }
}

TEST_F(SoundManagerTest, SlidersReachMainMenuMusicAtOnceAndTheRestAtTheirNextStart) {
    Build();
    sm_->SetMainMenuMusic(true);
    sm_->SetSelectionScreenMusic(true);
    // Pausing leaves the selection music at the volume of its last start, 0.6.
    sm_->SetSelectionScreenMusic(false);
    sm_->musicValueChanged(0.2f);
    EXPECT_FLOAT_EQ(sm_->mm->volume(), 0.2f);
    // Only the main menu music is updated in place. The selection music keeps 0.6 until it is
    // switched on again below, where it picks up 0.2.
    EXPECT_FLOAT_EQ(sm_->ss->volume(), 0.6f);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SaveKeys::musicValue, 0.f), 0.2f);
    sm_->SetSelectionScreenMusic(true);
    EXPECT_FLOAT_EQ(sm_->ss->volume(), 0.2f);
    // The warning beep follows the music slider, not the effects one.
    sm_->soundValueChanged(0.9f);
    sm_->PlayWarningBeepSound(true);
    EXPECT_FLOAT_EQ(sm_->warningBeep->volume(), 0.2f);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SaveKeys::fxValue, 0.f), 0.9f);
}

TEST_F(SoundManagerTest, MinigunLoopsOnceAndIsSilencedAfterTheLevelEnds) {
    Build();
    eng::TraceCapture trace;
    // Firing is requested again frame after frame, as with a held button; a request while the
    // sound is playing must not restart it.
    for (int i = 0; i < 5; ++i) {
        sm_->SetMiniGunFiredSound(true);
        Frames(1);
    }
    EXPECT_EQ(trace.OfKind("sound").size(), 1u);  // one continuous sound, not five restarts
    sm_->SetMiniGunFiredSound(false);
    EXPECT_FALSE(sm_->miniGunFireSound->isPlaying());

    // The gun is already silent here, so what is tested is that a new request is refused.
    sm_->levelCompleted = true;
    sm_->SetMiniGunFiredSound(true);
    EXPECT_FALSE(sm_->miniGunFireSound->isPlaying());
}

TEST_F(SoundManagerTest, RocketSoundPlaysOnceUntilTheFlagIsCleared) {
    Build();
    sm_->SetRocketFiredSound(true);
    // The first shot sets the flag, and the flag is what blocks the next one.
    EXPECT_TRUE(sm_->playRocketSoundOnce);
    // Switching the sound off does not clear the flag, so the request after it stays silent.
    sm_->SetRocketFiredSound(false);
    sm_->SetRocketFiredSound(true);
    EXPECT_FALSE(sm_->rocketFireSound->isPlaying());
    sm_->playRocketSoundOnce = false;  // the HUD re-arms the rocket button
    sm_->SetRocketFiredSound(true);
    EXPECT_TRUE(sm_->rocketFireSound->isPlaying());
}

TEST_F(SoundManagerTest, EnemyFireOverlapsAtAThirdOfTheEffectsVolume) {
    Build();
    sm_->soundValue = 0.9f;
    // Repeated because the pitch may differ from shot to shot; each value must stay within 0.86 to
    // 1.0.
    for (int i = 0; i < 20; ++i) {
        sm_->PlayEnemyFireSound();
        EXPECT_GE(sm_->enemyFireSound->pitch(), 0.86f);
        EXPECT_LE(sm_->enemyFireSound->pitch(), 1.0f);
    }
    // A third of 0.9.
    EXPECT_FLOAT_EQ(sm_->enemyFireSound->volume(), 0.3f);
    // No frame runs between the shots, so none has ended and all twenty still count.
    EXPECT_EQ(sm_->enemyFireSound->oneShotCount(), 20);
    EXPECT_FALSE(sm_->enemyFireSound->isPlaying());  // one-shots leave the main clip alone

    Frames(90);  // the one-second shots have ended
    sm_->soundValueChanged(0.f);
    // At zero volume no shot is started at all, instead of one playing unheard.
    sm_->PlayEnemyFireSound();
    EXPECT_EQ(sm_->enemyFireSound->oneShotCount(), 0);

    // The volume is restored first, so that playerDied alone accounts for the silence.
    sm_->soundValueChanged(0.9f);
    sm_->playerDied = true;
    sm_->PlayEnemyFireSound();
    EXPECT_EQ(sm_->enemyFireSound->oneShotCount(), 0);
}

}  // namespace
