// The soft dark patch on the ground under a person, a robot or a car: the light the sky cannot reach
// under it, which the sun's shadow alone does not give (it falls to one side, or not at all in shade).
#pragma once

#include "engine/core/GameObject.h"

namespace content {

// A patch `width` by `length` metres (across and along the object's +z) under `o`, whose origin stands
// on the ground. It casts no shadow and blocks no line.
eng::GameObject* AddContactShade(eng::GameObject* o, float width, float length, float darkness = 0.55f);

}  // namespace content
