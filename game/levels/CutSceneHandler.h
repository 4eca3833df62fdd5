// A showcase sequence of the jet landing as a robot: five seconds in, the transforming robot takes
// the jet's place. Unlike the other sequences it stays on afterwards.
#pragma once

#include "engine/core/GameObject.h"

class CutSceneHandler : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> jet;
    eng::Ref<eng::GameObject> robotransform;

    void Start() override;

  private:
    eng::Routine Sequence();
};
