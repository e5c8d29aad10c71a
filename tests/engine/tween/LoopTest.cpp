/*
 * Plays tweens for several passes and checks where they stand in the middle, at the natural end
 * and after an early Complete. Restart begins each pass at the start value, while Yoyo runs every
 * second pass backwards, so the number of passes decides where a yoyo ends.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace engine::testing {
namespace {

using LoopTest = TweenTest;

TEST_F(LoopTest, LoopsEndWhereTheirLastPassEnds) {
    struct Case {
        int loops;
        LoopType type;
        float last;
    };
    // From 2 to 10: two yoyo passes go out and back and end on 2, three end on 10.
    const Case cases[] = {
        {3, LoopType::Restart, 10.0f},
        {2, LoopType::Yoyo, 2.0f},
        {3, LoopType::Yoyo, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        Probe<float> x{2.0f};
        int steps = 0;
        Tween tween =
            To(x.Get(), x.Set(), 10.0f, 0.7f).SetLoops(c.loops, c.type).OnStepComplete([&] {
                ++steps;
            });
        // 0.7 s is no multiple of 0.045 s, so passes end in the middle of a frame, and
        // OnStepComplete must still run once for each.
        StepUntilDone(tween, 0.045);
        EXPECT_EQ(x.value, c.last);
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(LoopTest, RestartJumpsBackAndYoyoRunsBack) {
    Probe<float> restart;
    Probe<float> yoyo;
    To(restart.Get(), restart.Set(), 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    To(yoyo.Get(), yoyo.Set(), 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // 1.25 s is 0.25 s into the second pass: restart gives 4 * 0.25 = 1, yoyo gives 4 * 0.75 = 3.
    Steps(5, 0.25);
    EXPECT_FLOAT_EQ(restart.value, 1.0f);
    EXPECT_FLOAT_EQ(yoyo.value, 3.0f);
}

TEST_F(LoopTest, EndlessLoopsRunUntilCompletedOnTheEndValue) {
    Probe<float> x;
    int completed = 0;
    Tween tween = To(x.Get(), x.Set(), 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    Steps(50, 0.13);
    EXPECT_TRUE(tween.IsActive());
    // An endless tween has no last pass to land on, so Complete takes the end value of a forward
    // pass, whichever way it was running.
    tween.Complete();
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(LoopTest, CompleteOnAYoyoLandsOnTheLastPassEnd) {
    Probe<float> even{1.0f};
    Probe<float> odd{1.0f};
    Tween twice = To(even.Get(), even.Set(), 9.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
    Tween thrice = To(odd.Get(), odd.Set(), 9.0f, 1.0f).SetLoops(3, LoopType::Yoyo);
    Steps(1, 0.25);
    // Called during the first pass, yet the result is that of the whole run: two passes finish
    // back on 1, three on 9.
    twice.Complete();
    thrice.Complete();
    EXPECT_EQ(even.value, 1.0f);
    EXPECT_EQ(odd.value, 9.0f);
}

}  // namespace
}  // namespace engine::testing
