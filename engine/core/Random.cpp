/*
 * Draws every value from one Mersenne Twister, created on first use from the stored seed. The
 * draws share its sequence, so an extra call anywhere shifts all later results. Call SetSeed
 * before the first draw that must repeat.
 */
#include "engine/core/Random.h"

#include <utility>

namespace engine {

namespace {
std::uint32_t g_seed = 0x5eed1234u;
}

std::mt19937& Random::Generator() {
    static std::mt19937 generator(g_seed);
    return generator;
}

void Random::SetSeed(std::uint32_t seed) {
    g_seed = seed;
    Generator().seed(seed);
}

std::uint32_t Random::Seed() {
    return g_seed;
}

float Random::Range(float min, float max) {
    if (max < min)
        std::swap(min, max);
    if (min == max)
        return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(Generator());
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Generator());
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

Vec2 Random::InsideUnitCircle() {
    // Redraws points from the square until one lands in the circle, which keeps the density even;
    // the number of draws varies.
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

}  // namespace engine
