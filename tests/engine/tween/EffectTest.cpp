/*
 * Runs punch and shake effects on vector and float probes and watches each frame through OnUpdate,
 * because what matters is the path as well as the end. Every effect must move, keep to its limits
 * and leave the value exactly where it began. The shakes draw on the random generator that the
 * fixture seeds, so a run can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"

namespace engine::testing {
namespace {

using EffectTest = TweenTest;

// These fractions have no exact float form, so adding an offset and taking it away again could
// leave a rounding error that the exact comparison would catch.
const Vec3 kStart{1.3f, -2.7f, 0.1f};

TEST_F(EffectTest, PunchAndShakeComeHomeExactly) {
    struct Case {
        const char* name;
        double frame;
        Tween (*make)(Probe<Vec3>&);
    };
    // Frame lengths mostly do not divide the durations: 0.9 s in frames of 0.07 s ends inside the
    // thirteenth, so the last value has to be the start itself and not a sample of the curve.
    const Case cases[] = {
        {"punch", 0.07,
         [](Probe<Vec3>& p) {
             return DoPunch(p.Get(), p.Set(), Vec3{0, 2, 0}, 0.9f);
         }},
        {"punch, stiff", 1.0 / 60.0,
         [](Probe<Vec3>& p) {
             return DoPunch(p.Get(), p.Set(), Vec3{1, 1, 0}, 0.5f, {.vibrato = 3, .elasticity = 0});
         }},
        {"shake", 0.033,
         [](Probe<Vec3>& p) {
             return DoShake(p.Get(), p.Set(), Vec3{1, 1, 1}, 0.8f);
         }},
        {"shake, no fade", 0.1,
         [](Probe<Vec3>& p) {
             return DoShake(p.Get(), p.Set(), Vec3{2, 0.5f, 0}, 1.1f, {.fadeOut = false});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe<Vec3> p{kStart};
        // Without this, an effect that never moved would pass the check for coming home.
        float furthest = 0.0f;
        Tween tween = c.make(p).OnUpdate(
            [&] { furthest = std::max(furthest, Vec3::Distance(p.value, kStart)); });
        StepUntilDone(tween, c.frame);
        EXPECT_GT(furthest, 0.1f) << "it moved on the way";
        EXPECT_EQ(p.value, kStart);
    }
}

TEST_F(EffectTest, PunchHeadsForThePunchFirstAndElasticityLimitsTheRebound) {
    const Vec3 punch{0, 2, 0};
    Probe<Vec3> springy{kStart};
    Probe<Vec3> stiff{kStart};
    float lowestSpringy = 0.0f;
    float lowestStiff = 0.0f;
    DoPunch(springy.Get(), springy.Set(), punch, 1.0f).OnUpdate([&] {
        lowestSpringy = std::min(lowestSpringy, springy.value.y - kStart.y);
    });
    // Both punches last one second, so waiting for this second one also covers the first, whose
    // handle is not kept.
    Tween last = DoPunch(stiff.Get(), stiff.Set(), punch, 1.0f, {.elasticity = 0}).OnUpdate([&] {
        lowestStiff = std::min(lowestStiff, stiff.value.y - kStart.y);
    });
    Step(0.01);
    EXPECT_GT(springy.value.y, kStart.y);
    // The punch has no x part, so that axis stays where it was.
    EXPECT_FLOAT_EQ(springy.value.x, kStart.x);
    StepUntilDone(last, 0.01);
    EXPECT_LT(lowestSpringy, -0.1f);
    // With no elasticity there is no swing past the start; the small margin only absorbs float
    // rounding.
    EXPECT_GE(lowestStiff, -1e-5f);
}

TEST_F(EffectTest, ShakeStaysWithinItsStrengthAndItsPlane) {
    const Vec3 strength{0.5f, 1.5f, 0.0f};
    Probe<Vec3> p{kStart};
    bool outside = false;
    bool leftPlane = false;
    Tween tween = DoShake(p.Get(), p.Set(), strength, 1.0f).OnUpdate([&] {
        Vec3 offset = p.value - kStart;
        outside |= std::fabs(offset.x) > strength.x + 1e-5f;
        outside |= std::fabs(offset.y) > strength.y + 1e-5f;
        // Compared exactly, unlike x and y: a strength of zero must leave z untouched, not merely
        // close.
        leftPlane |= p.value.z != kStart.z;
    });
    StepUntilDone(tween, 0.02);
    EXPECT_FALSE(outside);
    EXPECT_FALSE(leftPlane);
}

TEST_F(EffectTest, SnappingShakeMovesInWholeNumbersAndStillEndsOnTheStart) {
    const Vec2 start{3.25f, -1.5f};
    Probe<Vec2> p{start};
    bool fractional = false;
    int moves = 0;
    Tween tween = DoShake(p.Get(), p.Set(), Vec2{4, 4}, 1.0f, {.snapping = true});
    tween.OnUpdate([&] {
        // The start is fractional by design, so frames that rest on it, such as the last one, are
        // not counted as snapped moves.
        if (p.value == start)
            return;
        ++moves;
        fractional |= p.value.x != std::round(p.value.x) || p.value.y != std::round(p.value.y);
    });
    StepUntilDone(tween, 0.03);
    // One second in frames of 0.03 s takes 34 frames; this makes sure that enough of them were
    // really examined.
    EXPECT_GT(moves, 10);
    EXPECT_FALSE(fractional);
    EXPECT_EQ(p.value, start);
}

TEST_F(EffectTest, FloatShakeAndOwnerBoundPunch) {
    FakeOwner owner;
    Probe<float> angle{30.0f};
    Probe<Vec2> offset{{1, 1}};
    Tween shake = DoShake(angle.Get(), angle.Set(), 10.0f, 0.5f);
    Tween punch = DoPunch(owner, offset.Get(), offset.Set(), Vec2{0, 1}, 0.5f);
    Steps(5, 0.05);
    // Half way through both effects. Only the punch is bound to the owner, so the shake must carry
    // on and return to 30.
    owner.Destroy();
    EXPECT_FALSE(punch.IsActive());
    StepUntilDone(shake, 0.05);
    EXPECT_EQ(angle.value, 30.0f);
}

}  // namespace
}  // namespace engine::testing
