// Sits on a control set and puts the ground car's controls away whenever this set comes up.
#pragma once

#include "engine/core/GameObject.h"

class ControllerSwitcher : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> GroundCarControls;

    void OnEnable() override {
        if (eng::GameObject* o = GroundCarControls.get()) o->SetActive(false);
    }
};
