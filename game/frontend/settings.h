// The settings dialog: music and effects sliders bound to the sound manager's stored volumes (heard
// while dragged, stored when let go), a rate button and a back button.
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
    // The sliders' commits: a drag let go, or a change made without one.
    void MusicSliderCommitted();
    void SoundSliderCommitted();
    void RateUsClicked();
    void BackButtonClicked();
};
