// The missions' particle effects: fire with its smoke, a smoke column, an explosion with a flash of
// light, the sparks and debris of a crash and a water spray. Each is one object with its particle
// systems under it, cheap enough for a software renderer; switching it on plays it from the start.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace content {

// Flames licking up from a patch of `size` metres across, with dark smoke rising above; loops.
eng::GameObject* AddFire(eng::GameObject* parent, const std::string& name, eng::Vec3 at, float size = 1.f);

// A tall column of grey-black smoke, seen from across the city; loops.
eng::GameObject* AddSmokeColumn(eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                                float size = 1.f);

// A fireball: a burst of flame and debris, a flash of light and a puff of smoke, once.
eng::GameObject* AddExplosion(eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                              float size = 1.f);

// Sparks, glass and bits of bodywork thrown out from a collision, once.
eng::GameObject* AddCrashSparks(eng::GameObject* parent, const std::string& name, eng::Vec3 at);

// A jet of water along the object's +z (turn it with yawDeg / pitchDeg); loops.
eng::GameObject* AddWaterSpray(eng::GameObject* parent, const std::string& name, eng::Vec3 at, float yawDeg,
                               float pitchDeg);

}  // namespace content
