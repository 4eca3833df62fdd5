// Lights an on-screen control up while it is held, by a finger, the mouse, or the key or pad button
// bound to it, so a keyboard or pad player sees which control their key works.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Button;
}

class ControlGlow : public eng::Behaviour {
  public:
    eng::Ref<eng::Button> button;    // the Button on the same object when empty
    eng::Ref<eng::GameObject> glow;  // shown while the button is held

    bool lit() const { return glow && glow->activeSelf(); }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
};
