// Tells the player, with a toast, when the store could not keep a change (a full disk, an I/O
// error): the value still holds for this run, but it will not be there at the next launch.
#pragma once

#include "engine/core/GameObject.h"

class SaveFailureNotice : public eng::Behaviour {
  public:
    static constexpr const char* Prefix = "Progress could not be saved: ";

    void Awake() override;
    void Update() override;

  private:
    int shown_ = 0;
};
