// Fades a full-screen loading image out in small steps, so a screen appears from behind it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class LoadingHandler : public eng::Behaviour {
  public:
    eng::Ref<eng::Image> LoadingLayer;
    // Opacity removed per step of 0.05 s.
    float alphaDecreaseAmount = 0.1f;

    void Start() override;
    eng::Routine LoadIt();
};
