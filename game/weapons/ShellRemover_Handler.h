// An ejected minigun shell: kicked out once along its own forward, gone half a second later.
#pragma once

#include "engine/core/GameObject.h"

class ShellRemover_Handler : public eng::Behaviour {
  public:
    void Awake() override;

  private:
    eng::Routine RemoveLater();
};
