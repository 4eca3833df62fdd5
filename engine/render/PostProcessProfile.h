// Screen effects a camera asks for, read by the renderer: for now only the colour fringing the flying
// car's boost turns on. Headless runs keep the settings so tests can ask for them.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {

class PostProcessProfile : public Behaviour {
  public:
    struct ChromaticAberration {
        bool enabled = false;
        float intensity = 0.6f;  // 0..1
    };
    ChromaticAberration chromaticAberration;
};

}  // namespace eng
