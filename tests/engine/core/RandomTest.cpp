/*
 * Seeds the shared generator and checks that a seed repeats its sequence and that draws keep to
 * their bounds. Each test sets its own seed, because the generator's state is static and carries
 * over between tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

std::vector<float> Draw(std::uint32_t seed) {
    Random::SetSeed(seed);
    std::vector<float> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(Random::Range(-1.0f, 1.0f));
    return out;
}

TEST(RandomTest, ASeedRepeatsItsSequence) {
    std::vector<float> first = Draw(42);
    std::vector<float> again = Draw(42);
    std::vector<float> other = Draw(43);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // Seed() still gives the value last set, even after eight draws have moved the generator on.
    EXPECT_EQ(Random::Seed(), 43u);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random::SetSeed(7);
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(2.0f, 3.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
        int n = Random::Range(0, 3);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3) << "the integer range excludes its maximum";
        EXPECT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
    }
    // An empty or reversed integer range gives its first argument, whereas the float range below
    // accepts its bounds in either order.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    float swapped = Random::Range(3.0f, 2.0f);
    EXPECT_TRUE(swapped >= 2.0f && swapped <= 3.0f);
}

}  // namespace
}  // namespace engine
