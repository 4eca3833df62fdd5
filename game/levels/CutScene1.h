// A showcase sequence: a second after it starts the fire is lit; `delay` seconds later the
// sequence switches itself off.
#pragma once

#include "engine/core/GameObject.h"

class CutScene1 : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> fire;
    float delay = 0.f;  // seconds the fire burns before the sequence ends

    void Start() override;

  private:
    eng::Routine Sequence();
};
