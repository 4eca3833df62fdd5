// The settings dialog: music and effects sliders bound to the sound manager's stored volumes, a rate
// button and a back button.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

class settings : public eng::Behaviour {
  public:
    eng::Ref<eng::Slider> musicSlider;
    eng::Ref<eng::Slider> soundSlider;

    void Start() override;

    void MusicSliderValueChanged();
    void SoundSliderValueChanged();
    void RateUsClicked();
    void BackButtonClicked();
};
