// Put on buttons that need nothing but the click sound.
#pragma once

#include "engine/core/GameObject.h"

class Testing : public eng::Behaviour {
  public:
    void ButtonClicked();
};
