/*
 * Lets tween callbacks kill, complete, replace, create or throw while the runner is ticking, then
 * checks which tweens survive and which setters still ran. The tests start tweens on probes, step
 * the clock and read the counters afterwards. Callbacks capture locals by reference, in places the
 * very handle that is assigned only once the callback has been built, so such variables are
 * declared first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {

using CallbackSafetyTest = TweenTest;

TEST_F(CallbackSafetyTest, KillingAnotherTweenFromACallbackStopsItThisFrame) {
    Probe<float> killer;
    Probe<float> victim;
    Tween target;
    // Made before the victim, so it ticks first: its callback kills the target before that tween
    // has set anything, which is why zero sets are expected and not one.
    To(killer.Get(), killer.Set(), 1.0f, 1.0f).OnUpdate([&] { target.Kill(); });
    target = To(victim.Get(), victim.Set(), 1.0f, 1.0f);
    Steps(3, 0.1);
    EXPECT_EQ(victim.sets, 0);
    EXPECT_FALSE(target.IsActive());
}

TEST_F(CallbackSafetyTest, ATweenMayKillOrCompleteItselfFromItsOwnCallbacks) {
    Probe<float> a;
    Probe<float> b;
    int killedA = 0;
    int completedB = 0;
    Tween selfKill;
    Tween selfComplete;
    // The setter runs before OnUpdate, so the probe is set once in the first frame and then no
    // more, although three frames are stepped.
    selfKill = To(a.Get(), a.Set(), 1.0f, 1.0f).OnUpdate([&] { selfKill.Kill(); }).OnKill([&] {
        ++killedA;
    });
    selfComplete =
        To(b.Get(), b.Set(), 5.0f, 1.0f).OnUpdate([&] { selfComplete.Complete(); }).OnComplete([&] {
            ++completedB;
        });
    Steps(3, 0.1);
    EXPECT_EQ(a.sets, 1);
    EXPECT_EQ(killedA, 1);
    EXPECT_EQ(b.value, 5.0f);
    EXPECT_EQ(completedB, 1);
}

TEST_F(CallbackSafetyTest, TweensMadeInCallbacksRunFromTheNextFrame) {
    Probe<float> first;
    Probe<float> chained;
    Tween next;
    Tween tween = To(first.Get(), first.Set(), 1.0f, 0.2f).OnComplete([&] {
        next = To(chained.Get(), chained.Set(), 2.0f, 0.2f);
    });
    StepUntilDone(tween, 0.1);
    // The new tween was made during the frame that completed the first one, and that frame must
    // not tick it. StepUntilDone stops right there, so no set may have happened yet.
    EXPECT_EQ(chained.sets, 0);
    StepUntilDone(next, 0.1);
    EXPECT_EQ(chained.value, 2.0f);
}

TEST_F(CallbackSafetyTest, ACallbackMayReplaceItselfWhileItRuns) {
    Probe<float> x;
    int first = 0;
    int later = 0;
    Tween tween;
    tween = To(x.Get(), x.Set(), 1.0f, 1.0f).OnUpdate([&] {
        // Replaces the closure that is executing at this moment. The runner has to keep the old
        // one alive until it returns, or the captured reference to the counter on the next line
        // would be read from a destroyed closure.
        tween.OnUpdate([&] { ++later; });
        ++first;  // reads the running closure's captures after the swap
    });
    Steps(3, 0.1);
    EXPECT_EQ(first, 1);
    // The swap happens in frame one, so the replacement runs in frames two and three only.
    EXPECT_EQ(later, 2);
}

TEST_F(CallbackSafetyTest, KillAllFromInsideATickEndsEverything) {
    Probe<float> x;
    int kills = 0;
    To(x.Get(), x.Set(), 1.0f, 1.0f).OnUpdate([] { TweenRunner::KillAll(); });
    for (int i = 0; i < 3; ++i)
        To(x.Get(), x.Set(), 1.0f, 1.0f).OnKill([&] { ++kills; });
    // The nested child counts too: its OnKill runs when its sequence is killed, which makes three
    // loose tweens plus one child, four kills.
    Sequence seq = Sequence::Create();
    seq.Append(To(x.Get(), x.Set(), 1.0f, 1.0f).OnKill([&] { ++kills; }));
    Step(0.1);
    EXPECT_EQ(kills, 4);
    EXPECT_EQ(TweenRunner::ActiveCount(), 0);
}

TEST_F(CallbackSafetyTest, OnKillThatStartsATweenIsCaughtByKillAll) {
    Probe<float> x;
    // The tween started here appears while KillAll is already at work, so a single pass over the
    // tweens present at the start would leave it alive. It has no OnKill of its own, so the chain
    // ends there.
    To(x.Get(), x.Set(), 1.0f, 1.0f).OnKill([&] { To(x.Get(), x.Set(), 2.0f, 1.0f); });
    TweenRunner::KillAll();
    EXPECT_EQ(TweenRunner::ActiveCount(), 0);
}

TEST_F(CallbackSafetyTest, AThrowingCallbackEndsOnlyItsOwnTween) {
    LogCapture capture;
    Probe<float> bad;
    Probe<float> good;
    Tween thrower =
        To(bad.Get(), bad.Set(), 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween fine = To(good.Get(), good.Set(), 1.0f, 0.5f);
    StepUntilDone(fine, 0.1);
    EXPECT_FALSE(thrower.IsActive());
    EXPECT_EQ(good.value, 1.0f);
    EXPECT_TRUE(capture.Contains(LogType::Error, "boom"));
}

TEST_F(CallbackSafetyTest, DestroyingTheOwnerFromACallbackStopsTheBoundTween) {
    FakeOwner owner;
    Probe<float> bound;
    Probe<float> trigger;
    // Made before the bound tween and so ticked first: the owner is gone before the bound setter
    // could run even once.
    To(trigger.Get(), trigger.Set(), 1.0f, 1.0f).OnUpdate([&] { owner.Destroy(); });
    Tween tween = To(owner, bound.Get(), bound.Set(), 1.0f, 1.0f);
    Steps(3, 0.1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(bound.sets, 0);
}

// Pins: a throwing OnKill of a tween killed by its owner's token escaped the cancel, so
// the owner's other callbacks never ran and nobody waiting on the tween heard of it.
TEST_F(CallbackSafetyTest, AThrowingEndCallbackIsLoggedAndEverythingElseStillEnds) {
    LogCapture capture;
    FakeOwner owner;
    Probe<float> x;
    std::vector<bool> finished;
    Tween thrower = To(owner, x.Get(), x.Set(), 1.0f, 1.0f).OnKill([] {
        throw std::runtime_error("OnKill broke");
    });
    thrower.AddFinishedListener([&](bool completed) { finished.push_back(completed); });
    // Bound to the same owner after the thrower, so it dies only if the exception does not cut
    // short the owner's cancellation.
    Tween sibling = To(owner, x.Get(), x.Set(), 1.0f, 1.0f);
    Tween completer = To(x.Get(), x.Set(), 1.0f, 0.5f).OnComplete([] {
        throw std::runtime_error("OnComplete broke");
    });
    completer.AddFinishedListener([&](bool completed) { finished.push_back(completed); });
    Step(0.1);

    EXPECT_NO_THROW(owner.Destroy());
    EXPECT_FALSE(thrower.IsActive());
    EXPECT_FALSE(sibling.IsActive());
    StepUntilDone(completer, 0.1);
    // False comes from the thrower, killed when the owner went; true comes from the completer,
    // which finishes later. Both listeners are told although the callback of each tween threw.
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    EXPECT_TRUE(capture.Contains(LogType::Error, "OnKill broke"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "OnComplete broke"));
}

using CallbackSafetyDeathTest = TweenTest;

// A nested tick was skipped without a word; a release build still skips it.
TEST_F(CallbackSafetyDeathTest, TickingTheRunnerFromATweensCallbackIsABrokenContract) {
    // The threadsafe style runs the test binary again for the child process instead of only
    // forking, which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Probe<float> x;
    To(x.Get(), x.Set(), 1.0f, 1.0f).OnUpdate([] { TweenRunner::Tick(); });
    // EXPECT_DEBUG_DEATH demands the death only in debug builds; with NDEBUG it merely executes
    // the step.
    EXPECT_DEBUG_DEATH(Step(0.1), "TweenRunner::Tick was called from a tween's callback");
}

}  // namespace
}  // namespace engine::testing
