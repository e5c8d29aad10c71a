/*
 * Checks the scalar helpers and the quaternion type against values worked out by hand. Most cases
 * sit where implementations differ: halves, reversed or empty ranges, and the axis and sign of
 * each rotation.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace engine {
namespace {

TEST(MathTest, RoundingSendsHalvesToEvenAndTruncationTowardZero) {
    struct Case {
        double value;
        int rounded;
        int truncated;
    };
    // Halves tell the rounding rules apart: 1.5 and 2.5 both round to 2, while rounding half up
    // would turn 2.5 into 3. Negative values separate truncation from floor: -1.9 truncates to -1,
    // not -2.
    const Case cases[] = {{0.5, 0, 0},    {1.5, 2, 1},    {2.5, 2, 2},  {-0.5, 0, 0},
                          {-1.5, -2, -1}, {-2.5, -2, -2}, {1.49, 1, 1}, {-1.9, -2, -1},
                          {2.51, 3, 2},   {7.0, 7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(TruncateToInt(c.value), c.truncated) << c.value;
    }
}

TEST(MathTest, InterpolationClampsAndInverseLerpHandlesAnEmptyRange) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 9), 1);
    // (3 - 4) / (2 - 4) is 0.5: both signs flip and cancel.
    EXPECT_FLOAT_EQ(InverseLerp(4, 2, 3), 0.5f) << "a falling range works too";
    EXPECT_FLOAT_EQ(InverseLerp(3, 3, 3), 0) << "no division by zero";
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-5, 0, 3), 0);
}

TEST(MathTest, ApproximatelyScalesItsToleranceWithTheOperands) {
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    // The operands differ by 0.5, but 1e-5 of 100000 allows about 1. The same gap between small
    // numbers would fail.
    EXPECT_TRUE(Approximately(100000.0f, 100000.5f, 1e-5f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(0.0f, 1e-3f));
}

TEST(MathTest, QuaternionsRotateByEulerDegrees) {
    auto expectNear = [](Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    };
    // The next three checks fix the direction of a positive turn: Z takes x to y, Y takes z to x,
    // and X takes y to z.
    expectNear(Quaternion::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    expectNear(Quaternion::Euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
    expectNear(Quaternion::Euler(90, 0, 0) * Vec3{0, 1, 0}, {0, 0, 1});
    Quaternion q = Quaternion::Euler(10, 20, 30);
    expectNear((q * q.Inverse()) * Vec3{1, 2, 3}, {1, 2, 3});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0, 45)), 45, 1e-3f);
    expectNear(
        Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 0, 90), 0.5f).EulerAngles(),
        {0, 0, 45});
}

}  // namespace
}  // namespace engine
