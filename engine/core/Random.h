// The one seeded random generator. Range(int a, int b) excludes b; Range(float a, float b) includes both.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Random {
  public:
    static void Seed(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // 0..1 inclusive
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
};

}  // namespace eng
