// Fades and locks a whole UI subtree: alpha multiplies into every element below, and
// interactable/blocksRaycasts off make the subtree ignore presses.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.f;  // read clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace eng
