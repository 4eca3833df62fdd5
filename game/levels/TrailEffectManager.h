// A pulsing trail: the trail on this object shortens to a tenth of a second and then breathes in
// and out around it, a twentieth of a second every tenth.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class TrailRenderer;
}

class TrailEffectManager : public eng::Behaviour {
  public:
    bool isMoveUp = false;  // lengthening the trail rather than shortening it
    eng::Ref<eng::TrailRenderer> trailRender;

    void Start() override;

  private:
    void showTrailEffect();
    eng::Routine showTrailBack();
    eng::Routine showTrailNext();
};
