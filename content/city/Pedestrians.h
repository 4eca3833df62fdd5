// The people who walk the city's pavements: a civilian figure posed walking, with the animator bool
// "Walk" its path mover holds while it moves.
#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace content {

// A walking civilian under `parent` with its feet at `feet`, facing `yawDeg`; `index` picks the look.
eng::GameObject* AddWalker(eng::GameObject* parent, const std::string& name, int index, eng::Vec3 feet,
                           float yawDeg);

}  // namespace content
