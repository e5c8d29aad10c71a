/*
 * Drives single tweens through their handles: completing, killing, pausing, scaling, delaying and
 * linking them to owners. Each test steps simulated frames, calls one control and compares the
 * probe's value and set count with what the control promises. Ends records how a tween finished,
 * so a test can tell a completion from a kill. The checks go on stepping after the end, because a
 * tween that still sets a value then would be writing for an owner that may be gone.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace engine::testing {
namespace {

using ControlTest = TweenTest;

// Counts the end callbacks of one tween. The callbacks capture this, so the object must stay in
// place and outlive the tween it watches.
struct Ends {
    int completed = 0;
    int killed = 0;
    std::vector<bool> finished;

    void Watch(Tween& tween) {
        tween.OnComplete([this] { ++completed; }).OnKill([this] { ++killed; });
        tween.AddFinishedListener([this](bool done) { finished.push_back(done); });
    }
};

TEST_F(ControlTest, CompleteJumpsToTheEndAndKillStopsWhereItIs) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*end)(Tween&);
        float value;
        int completed;
        bool finishedAsCompleted;
    };
    // Every case ends after 0.5 s of a 1 s tween from 0 to 10. The default ease is OutQuad, which
    // gives 0.75 at the half, so a plain kill leaves the value at 7.5.
    const Case cases[] = {
        {"Complete", [](Tween& t) { t.Complete(); }, 10.0f, 1, true},
        {"Kill", [](Tween& t) { t.Kill(); }, 7.5f, 0, false},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10.0f, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe<float> x;
        Ends ends;
        Tween tween = To(x.Get(), x.Set(), 10.0f, 1.0f);
        ends.Watch(tween);
        Steps(2, 0.25);
        c.end(tween);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(x.value, c.value);
        EXPECT_EQ(ends.completed, c.completed);
        // OnKill runs for a completed tween as well: it marks the end of the tween, however that
        // came about.
        EXPECT_EQ(ends.killed, 1);
        EXPECT_EQ(ends.finished, std::vector<bool>{c.finishedAsCompleted});

        int sets = x.sets;
        Steps(4, 0.25);
        EXPECT_EQ(x.sets, sets) << "a dead tween never sets again";
        EXPECT_EQ(TweenRunner::ActiveCount(), 0);
    }
}

TEST_F(ControlTest, HandlesToDeadOrMissingTweensAreInert) {
    Probe<float> x;
    Ends ends;
    Tween tween = To(x.Get(), x.Set(), 1.0f, 0.5f);
    ends.Watch(tween);
    StepUntilDone(tween, 0.1);
    ASSERT_EQ(ends.completed, 1);

    // The tween is over, so each call through the old handle must do nothing; the callbacks that
    // FAIL would expose a late registration.
    tween.Complete();
    tween.Kill(true);
    tween.SetEase(Ease::Linear).SetLoops(3).OnComplete([] { FAIL(); });
    tween.Play();
    // False tells the caller that the listener was not taken and will not be called, so nobody
    // waits for an end that has already passed.
    EXPECT_FALSE(tween.AddFinishedListener([](bool) { FAIL(); }));
    EXPECT_EQ(ends.completed, 1);
    EXPECT_EQ(ends.killed, 1);

    // A default-made handle refers to no tween and has to accept the same calls.
    Tween none;
    none.Kill();
    none.Complete();
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
}

TEST_F(ControlTest, PauseHoldsTheTweenAndPlayResumes) {
    Probe<float> x;
    Tween tween = To(x.Get(), x.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Steps(1, 0.25);
    tween.Pause();
    // Two seconds, twice the tween's whole length: if the pause let time pass, it would be over by
    // now.
    Steps(8, 0.25);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(x.value, 0.25f);
    tween.Play();
    Steps(1, 0.25);
    EXPECT_FLOAT_EQ(x.value, 0.5f);
}

TEST_F(ControlTest, OwnTimeScaleSpeedsUpOrSlowsDown) {
    Probe<float> fast;
    Probe<float> slow;
    Tween twice = To(fast.Get(), fast.Set(), 1.0f, 1.0f).SetTimeScale(2.0f);
    Tween half = To(slow.Get(), slow.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    half.SetTimeScale(0.5f);
    // One second at double speed lasts 0.5 s, which is five frames of 0.1 s. The half-speed tween
    // has then covered 0.25 s of its own time, and being linear it stands at 0.25.
    EXPECT_EQ(StepUntilDone(twice, 0.1), 5);
    EXPECT_FLOAT_EQ(slow.value, 0.25f);
    EXPECT_EQ(half.TimeScale(), 0.5f);
}

TEST_F(ControlTest, RealTimeTweensIgnoreTheGameTimeScale) {
    Time::SetTimeScale(0.0f);
    Probe<float> scaled;
    Probe<float> real;
    Probe<float> unscaled;
    To(scaled.Get(), scaled.Set(), 1.0f, 0.5f);
    Tween byUpdate = To(real.Get(), real.Set(), 1.0f, 0.5f).SetUpdate(true);
    Tween byFlag = To(unscaled.Get(), unscaled.Set(), 1.0f, 0.5f).SetUnscaled();
    StepUntilDone(byUpdate, 0.1);
    EXPECT_FALSE(byFlag.IsActive());
    EXPECT_EQ(real.value, 1.0f);
    EXPECT_EQ(unscaled.value, 1.0f);
    EXPECT_EQ(scaled.value, 0.0f);
    // Only the tween on game time is left; at scale 0 it can make no progress.
    EXPECT_EQ(TweenRunner::ActiveCount(), 1);
}

TEST_F(ControlTest, DelayHoldsOffTheSetterThenPlaysTheFullDuration) {
    Probe<float> x{3.0f};
    Ends ends;
    // Delay and duration add up to 1.5 s, so the end falls on the sixth quarter-second frame.
    Tween tween = To(x.Get(), x.Set(), 5.0f, 1.0f).SetDelay(0.5f);
    ends.Watch(tween);
    Steps(1, 0.25);
    EXPECT_EQ(x.sets, 0);
    EXPECT_TRUE(tween.IsPlaying());
    Steps(4, 0.25);  // 1.25 s: over by now, were it not for the delay
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(ends.completed, 0);
    Steps(1, 0.25);
    EXPECT_EQ(ends.completed, 1);
    EXPECT_EQ(x.value, 5.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(ControlTest, CompletingDuringTheDelayStillLandsOnTheEnd) {
    Probe<float> x{3.0f};
    Tween tween = To(x.Get(), x.Set(), 5.0f, 1.0f).SetDelay(2.0f);
    Steps(1, 0.25);
    // Only 0.25 s of the 2 s delay has passed, so the setter has not yet run; Complete must skip
    // both the wait and the motion.
    tween.Complete();
    EXPECT_EQ(x.value, 5.0f);
}

TEST_F(ControlTest, ABoundTweenDiesWithItsOwnerAndNeverSetsAgain) {
    // Held by pointer so that the test can really free the owner before it steps on.
    auto owner = std::make_unique<FakeOwner>();
    Probe<Vec3> position;
    Ends ends;
    Tween tween = DoMove(*owner, position.Get(), position.Set(), Vec3{1, 1, 1}, 1.0f);
    ends.Watch(tween);
    Probe<float> token;
    Tween byToken =
        To(token.Get(), token.Set(), 1.0f, 1.0f).SetLink(owner->GetCancellationTokenOnDestroy());
    Steps(2, 0.25);

    owner->Destroy();
    EXPECT_FALSE(tween.IsActive()) << "killed the moment the owner goes, not next frame";
    EXPECT_FALSE(byToken.IsActive());
    EXPECT_EQ(ends.completed, 0);
    EXPECT_EQ(ends.killed, 1);
    EXPECT_EQ(ends.finished, std::vector<bool>{false});
    const int sets = position.sets;
    owner.reset();
    Steps(8, 0.25);
    EXPECT_EQ(position.sets, sets);
}

TEST_F(ControlTest, LinkingToAnOwnerThatIsAlreadyGoneKillsAtOnce) {
    FakeOwner owner;
    owner.Destroy();
    Probe<float> x;
    Tween tween = To(x.Get(), x.Set(), 1.0f, 1.0f).SetLink(owner);
    EXPECT_FALSE(tween.IsActive());
    Steps(4, 0.25);
    EXPECT_EQ(x.sets, 0);
}

// Pins: SetLink replaced the link, so a tween bound to one owner and then linked to
// another outlived the first (a use-after-free for a tween of a transform).
TEST_F(ControlTest, LinksAddUpSoDestroyingAnyOwnerKillsTheTween) {
    // One pass for each owner, so that neither the link made at creation nor the one added by
    // SetLink can be the only one that works.
    for (int destroyed = 0; destroyed < 2; ++destroyed) {
        FakeOwner block;
        FakeOwner controller;
        Probe<float> x;
        Ends ends;
        Tween tween = To(block, x.Get(), x.Set(), 1.0f, 1.0f).SetLink(controller);
        ends.Watch(tween);
        Step(0.25);
        (destroyed == 0 ? block : controller).Destroy();
        EXPECT_FALSE(tween.IsActive()) << (destroyed == 0 ? "block" : "controller");
        int sets = x.sets;
        Steps(2, 0.25);
        EXPECT_EQ(x.sets, sets);
        EXPECT_EQ(ends.killed, 1);
        EXPECT_EQ(ends.completed, 0);
        // The tween has ended: neither owner keeps a registration for it.
        EXPECT_EQ(block.GetCancellationTokenOnDestroy().RegistrationCount(), 0u);
        EXPECT_EQ(controller.GetCancellationTokenOnDestroy().RegistrationCount(), 0u);
    }
}

}  // namespace
}  // namespace engine::testing
