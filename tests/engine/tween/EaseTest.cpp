/*
 * Checks the easing curves as plain functions, without a runner or a clock. One test puts every
 * listed curve through its end points and beyond, the other compares a few curves with values
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Written by hand, so a curve added to the enum goes untested until it is added here as well.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack,      Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Exact equality is intended: a tween has to land on its end value, not near it. Progress
        // outside 0 to 1 is clamped to the nearer end.
        EXPECT_EQ(EaseProgress(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseProgress(ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseProgress(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseProgress(ease, 1.5f), 1.0f);
        float mid = EaseProgress(ease, 0.5f);
        EXPECT_TRUE(std::isfinite(mid));
    }
}

TEST(EaseTest, CurvesHaveTheirUsualShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For instance, OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad at 0.25 is 2 * 0.25 *
    // 0.25 = 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseProgress(c.ease, c.t), c.expected, 1e-6f);
    }
    // Only the input is clamped. The back curves dip below 0 and rise above 1 on the way, so
    // callers must not assume a result within that range.
    EXPECT_LT(EaseProgress(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseProgress(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
