// Shows the Android utility stand-in's toast over the screen for as long as it lasts.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class ToastView : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> panel;
    eng::Ref<eng::Text> label;

    void Update() override;
};
