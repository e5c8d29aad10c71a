/*
 * Runs tweens through a getter and a setter on a Probe, then reads the Probe's value to see where
 * they got. Time passes when a test calls Steps for a number of frames or StepUntilDone for a
 * tween to finish. Tweens run without their handle being kept, so a test holds one just to wait on
 * it.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace engine::testing {
namespace {

using ValueTweenTest = TweenTest;

TEST_F(ValueTweenTest, EndsExactlyOnTheEndValueWhateverTheFrameLength) {
    struct Case {
        float duration;
        double frame;
        Ease ease;
    };
    // Some frames do not divide the duration: 0.25 s at 0.1 s a frame runs out during the third
    // frame, 0.05 s late, and that overshoot must not show in the value.
    const Case cases[] = {
        {1.0f, 1.0 / 60.0, kDefaultEase},   {0.7f, 0.033, Ease::Linear},
        {1.3f, 0.07, Ease::OutElastic},     {0.25f, 0.1, Ease::InOutBack},
        {1.0f, 1.0 / 3.0, Ease::OutBounce}, {0.9f, 0.3, Ease::InExpo},
    };
    const Vec3 endPosition{0.1f, -7.3f, 1.0f / 3.0f};
    const Color endColor{0.3f, 0.7f, 0.11f, 0.9f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Probe<float> f{0.2f};
        Probe<Vec3> v{{1.1f, 2.2f, 3.3f}};
        Probe<Color> col{Color::White()};
        To(f.Get(), f.Set(), 0.7f, c.duration).SetEase(c.ease);
        To(v.Get(), v.Set(), endPosition, c.duration).SetEase(c.ease);
        Tween last = To(col.Get(), col.Set(), endColor, c.duration).SetEase(c.ease);
        StepUntilDone(last, c.frame);
        // Compared exactly: an end worked out as start plus difference could be a rounding error
        // off and would fail here.
        EXPECT_EQ(f.value, 0.7f);
        EXPECT_EQ(v.value, endPosition);
        EXPECT_EQ(col.value, endColor);
    }
}

TEST_F(ValueTweenTest, FinishesOnTheFrameItsTimeRunsOut) {
    Probe<float> x;
    Tween tween = To(x.Get(), x.Set(), 1.0f, 1.0f);
    // A hundred float hundredths sum to a hair under one second.
    EXPECT_EQ(StepUntilDone(tween, 0.01), 100);
}

TEST_F(ValueTweenTest, EasesOutQuadraticallyUnlessTold) {
    Probe<float> plain;
    Probe<float> linear;
    To(plain.Get(), plain.Set(), 10.0f, 1.0f);
    To(linear.Get(), linear.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Steps(2, 0.25);
    // Half the time is gone: 1 - (1 - 0.5)^2 = 0.75 of the way to 10.
    EXPECT_FLOAT_EQ(plain.value, 7.5f);
    EXPECT_FLOAT_EQ(linear.value, 5.0f);
}

TEST_F(ValueTweenTest, ReadsItsStartWhenItStartsNotWhenItIsMade) {
    Probe<float> x{0.0f};
    To(x.Get(), x.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    x.value = 4.0f;  // someone moved it while the tween was waiting
    Steps(4, 0.25);
    // Of the 1 s stepped, 0.5 s was delay, so half the tween has run: 4 + (10 - 4) * 0.5 = 7. A
    // start read at creation would give 5.
    EXPECT_FLOAT_EQ(x.value, 7.0f);
}

TEST_F(ValueTweenTest, FromFromToAndRelative) {
    Probe<Vec2> from{{5, 5}};
    From(from.Get(), from.Set(), Vec2{0, 0}, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(from.value, (Vec2{0, 0})) << "a From tween shows its start at once";

    Probe<float> given{100.0f};
    FromTo(given.Set(), 2.0f, 4.0f, 1.0f).SetEase(Ease::Linear);

    Probe<Vec3> relative{{1, 1, 1}};
    // The given value is added to the start: {1, 1, 1} + {2, 0, -1} = {3, 1, 0}.
    Tween last = To(relative.Get(), relative.Set(), Vec3{2, 0, -1}, 1.0f).SetRelative();

    Steps(2, 0.25);
    EXPECT_EQ(from.value, (Vec2{2.5f, 2.5f}));
    EXPECT_FLOAT_EQ(given.value, 3.0f);
    StepUntilDone(last, 0.25);
    EXPECT_EQ(from.value, (Vec2{5, 5}));
    EXPECT_EQ(given.value, 4.0f);
    EXPECT_EQ(relative.value, (Vec3{3, 1, 0}));
}

TEST_F(ValueTweenTest, MoveScaleAndFadeHelpers) {
    Probe<Vec3> position;
    Probe<Vec3> scale{Vec3::One()};
    Probe<Color> color{{0.2f, 0.4f, 0.6f, 1.0f}};
    DoMove(position.Get(), position.Set(), Vec3{3, 4, 0}, 0.5f);
    DoScale(scale.Get(), scale.Set(), 2.0f, 0.5f);
    Tween fade = DoFade(color.Get(), color.Set(), 0.0f, 0.5f);
    // A colour tween running alongside owns r, g and b; the fade must not undo it.
    To(color.Get(), color.Set(), Color{1, 0, 0, 1}, 0.25f).SetEase(Ease::Linear);
    // The colour tween ends at 0.25 s with alpha 1; the fade runs on to 0.5 s and writes the last
    // alpha, 0.
    StepUntilDone(fade, 0.05);
    EXPECT_EQ(position.value, (Vec3{3, 4, 0}));
    EXPECT_EQ(scale.value, (Vec3{2, 2, 2}));
    EXPECT_EQ(color.value, (Color{1, 0, 0, 0}));
}

}  // namespace
}  // namespace engine::testing
