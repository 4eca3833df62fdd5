// The settings dialog against a small fixture: sliders show the stored volumes, store the value a
// frame ends on, and the rate and back buttons.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "SoundFixture.h"
#include "engine/ui/Slider.h"
#include "game/frontend/Testing.h"
#include "game/frontend/settings.h"
#include "game/state/SaveKeys.h"

namespace {

class SettingsTest : public GameFixture {
  protected:
    void Build() {
        Load("GamePlay", [this] {
            sm_ = BuildSoundManager();
            eng::GameObject* dialog = eng::GameObject::Create("Settings");
            settings_ = dialog->AddComponent<settings>();
            music_ = eng::GameObject::Create("Music", dialog)->AddComponent<eng::Slider>();
            sound_ = eng::GameObject::Create("Sound", dialog)->AddComponent<eng::Slider>();
            settings_->musicSlider = music_;
            settings_->soundSlider = sound_;
            music_->AddListener("settings.MusicSliderValueChanged",
                                [s = settings_](float) { s->MusicSliderValueChanged(); });
            sound_->AddListener("settings.SoundSliderValueChanged",
                                [s = settings_](float) { s->SoundSliderValueChanged(); });
            music_->AddCommitListener("settings.MusicSliderCommitted",
                                      [s = settings_](float) { s->MusicSliderCommitted(); });
            sound_->AddCommitListener("settings.SoundSliderCommitted",
                                      [s = settings_](float) { s->SoundSliderCommitted(); });
            testing_ = dialog->AddComponent<Testing>();
        });
    }
    SoundManager* sm_ = nullptr;
    settings* settings_ = nullptr;
    eng::Slider* music_ = nullptr;
    eng::Slider* sound_ = nullptr;
    Testing* testing_ = nullptr;
};

// Changes made without a pointer held (keys, a pad) are heard at once and stored once, at the end
// of their frame, with the last value.
TEST_F(SettingsTest, SlidersShowTheVolumesAndStoreTheLastValueOfAFrame) {
    eng::PlayerPrefs::SetFloat(SaveKeys::musicValue, 0.4f);
    Build();
    Frames(1);
    EXPECT_FLOAT_EQ(music_->value(), 0.4f);
    EXPECT_FLOAT_EQ(sound_->value(), 0.8f);

    sm_->SetMainMenuMusic(true);
    eng::TraceCapture trace;
    for (float v : {0.5f, 0.55f, 0.7f}) {
        music_->DragTo(v);
        EXPECT_FLOAT_EQ(sm_->mm->volume(), v);
    }
    sound_->DragTo(0.f);
    testing_->ButtonClicked();
    EXPECT_FLOAT_EQ(sm_->buttonClickSound->volume(), 0.f);  // the next click is silent
    EXPECT_TRUE(trace.OfKind("store").empty());
    Frames(1);
    EXPECT_EQ(trace.OfKind("store").size(), 2u);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SaveKeys::musicValue, 0.f), 0.7f);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SaveKeys::fxValue, 1.f), 0.f);

    // Closing the dialog in the frame of a change still keeps it.
    music_->DragTo(0.1f);
    settings_->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat(SaveKeys::musicValue, 0.f), 0.1f);
    Frames(1);
    EXPECT_EQ(trace.OfKind("store").size(), 3u);
}

TEST_F(SettingsTest, RateUsStopsThePromptAndOpensTheStorePage) {
    Build();
    eng::TraceCapture trace;
    settings_->RateUsClicked();
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::RateUs, 0), 1);
    EXPECT_TRUE(sm_->buttonClickSound->isPlaying());
    auto opened = trace.OfKind("sdk");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], AdsUtility::storeAppDetailsLink + AdsUtility::packageIdentifier);
    EXPECT_TRUE(settings_->gameObject()->activeInHierarchy());  // the dialog stays open
}

TEST_F(SettingsTest, BackReloadsTheScene) {
    Build();
    eng::Ref<settings> before = settings_;
    settings_->BackButtonClicked();
    Frames(1);
    EXPECT_FALSE(before);  // the old dialog is gone with its scene
    ASSERT_TRUE(settings_);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "GamePlay");
}

}  // namespace
