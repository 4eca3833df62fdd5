// Sits on the ground car's control set and puts the flying car's controls away whenever it comes up.
#pragma once

#include "engine/core/GameObject.h"

class ControllerSwitcherGC : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> FlyingCarControls;

    void OnEnable() override {
        if (eng::GameObject* o = FlyingCarControls.get()) o->SetActive(false);
    }
};
