// A control of the HUD that goes away while it is held (its set hidden for a change of mode) lets go
// as a lifted finger would: its pointer-up runs, so the guns stop instead of firing on, with nothing
// held, once the robot comes back. A hidden button hears no release of its own.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Button;
}

class ControlHold : public eng::Behaviour {
  public:
    eng::Ref<eng::Button> button;  // the Button on the same object when empty

    // Lets go of every button pressed and every stick held under `root`, as lifted fingers would:
    // what a dialog or a cut-scene does to the controls it covers.
    static void LetGoUnder(eng::GameObject* root);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    bool held_ = false;
};
