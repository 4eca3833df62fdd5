// The jolt of an explosion: the camera in use shakes when the blast is near enough to feel; a flash
// light, when given, dies away over a fraction of a second.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Light;
}

class BlastFlash : public eng::Behaviour {
  public:
    eng::Ref<eng::Light> flash;
    float fadeSeconds = 0.6f;
    float shakeReach = 60.f;      // metres; no shake beyond
    float shakeStrength = 0.45f;  // at the blast itself

    void OnEnable() override;
    void Update() override;

  private:
    float startIntensity_ = -1.f;
    float age_ = 0.f;
};
