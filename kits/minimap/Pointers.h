// Pictures for HUD pointers that turn: an arrow, a view cone and a ring, drawn once in a run. The UI
// draws no rotated quads, so an arrow or a cone comes as one of `kPointerSteps` pictures, each turned
// a step further clockwise from pointing up.
#pragma once

#include "engine/core/Texture.h"

namespace kits {

inline constexpr int kPointerSteps = 72;

// The step whose picture points nearest `degrees` (clockwise from up, any value).
int PointerStep(float degrees);
float PointerStepDegrees(int step);

// A bold arrowhead with a dark rim, pointing at `step`.
eng::TexturePtr ArrowSprite(int step);
// A soft wedge of about 70 degrees from the centre outwards, opening towards `step`.
eng::TexturePtr ConeSprite(int step);
// A thick ring with a dark rim: the on-screen mark of a goal.
eng::TexturePtr RingSprite();

}  // namespace kits
