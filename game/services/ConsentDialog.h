// The consent dialog itself (the first child of ConsentScript's object): shows the privacy-policy
// link the player is asked to read.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/services/ConsentScript.h"

class ConsentDialog : public eng::Behaviour {
  public:
    eng::Ref<ConsentScript> consent;
    eng::Ref<eng::Text> linkText;

    void OnEnable() override;
};
