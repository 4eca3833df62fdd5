// The settings dialog: music and effects sliders bound to the sound manager's stored volumes (heard
// while dragged, stored when let go), a rate button, the way to the options screen and a back button.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/frontend/OptionsScreen.h"

class settings : public eng::Behaviour {
  public:
    eng::Ref<eng::Slider> musicSlider;
    eng::Ref<eng::Slider> soundSlider;
    eng::Ref<OptionsScreen> optionsScreen;  // opened in place of the dialog

    void Start() override;

    void MusicSliderValueChanged();
    void SoundSliderValueChanged();
    // The sliders' commits: a drag let go, or a change made without one.
    void MusicSliderCommitted();
    void SoundSliderCommitted();
    void RateUsClicked();
    void OptionsClicked();
    void BackButtonClicked();
};
