/*
 * Draws every value from one process-wide generator, so the same seed and the same sequence of
 * calls give the same results.
 */
#include "engine/core/Random.h"

#include <random>

namespace eng {

namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 g(12345);
    return g;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    Gen().seed(seed);
}

int Random::Range(int a, int b) {
    // An empty or reversed range returns a without using up a draw.
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Gen());
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    uint64_t bits = Gen()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

Vec3 Random::insideUnitSphere() {
    // Points of the cube outside the ball are thrown away, which keeps the rest evenly spread; the
    // number of draws used therefore varies.
    for (;;) {
        Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace eng
