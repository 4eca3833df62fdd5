// The "Quit Mechshift?" dialog of the Android utility stand-in: shown while it asks, Yes quits.
#pragma once

#include "engine/core/GameObject.h"

class ExitDialogView : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> dialog;

    void Update() override;
    void YesClicked();
    void NoClicked();
};
