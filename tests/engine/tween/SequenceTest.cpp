/*
 * Builds timelines out of tweens, pauses and callbacks and checks what each child has done at
 * given times. Append places an item at the end, Join beside the last one and Insert at a stated
 * time; from then on the sequence drives the child, and the runner counts only the sequence. The
 * layout is fixed once the sequence starts or is nested, so later changes to it are refused with a
 * warning. The expected values follow from the timeline position, mostly with linear easing so
 * that they can be read off directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {

using SequenceTest = TweenTest;

// Frames of a quarter second keep every checkpoint on an exact binary time.
constexpr double kQuarter = 0.25;

struct Lane {
    Probe<float> x, y, z;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandOnTheirTimes) {
    Lane lane;
    std::vector<std::string> log;
    int frame = 0;
    // The log stores frame numbers; at four frames a second, time 1.5 is frame 6 and the end at
    // 2.5 is frame 10. Insert does not move the point where the next Append lands.
    Sequence seq = Sequence::Create();
    seq.Append(To(lane.x.Get(), lane.x.Set(), 1.0f, 1.0f).SetEase(Ease::Linear))  // 0 .. 1
        .Join(To(lane.y.Get(), lane.y.Set(), 1.0f, 0.5f).SetEase(Ease::Linear))   // 0 .. 0.5
        .AppendInterval(0.5f)                                                     // .. 1.5
        .AppendCallback([&] { log.push_back("callback@" + std::to_string(frame)); })
        .Insert(0.25f, To(lane.z.Get(), lane.z.Set(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(To(lane.x.Get(), lane.x.Set(), 2.0f, 1.0f).SetEase(Ease::Linear))  // 1.5 .. 2.5
        .InsertCallback(0.0f, [&] { log.push_back("start@" + std::to_string(frame)); });
    seq.OnComplete([&] { log.push_back("complete@" + std::to_string(frame)); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(TweenRunner::ActiveCount(), 1) << "children belong to the sequence";

    auto step = [&] {
        // Raised before the step, so that callbacks record the frame they run in.
        ++frame;
        Step(kQuarter);
    };
    step();  // 0.25
    EXPECT_FLOAT_EQ(lane.x.value, 0.25f);
    EXPECT_FLOAT_EQ(lane.y.value, 0.5f);
    EXPECT_EQ(lane.z.sets, 1) << "the inserted tween starts at 0.25, at its start value";
    step();  // 0.5
    EXPECT_FLOAT_EQ(lane.y.value, 1.0f);
    EXPECT_FLOAT_EQ(lane.z.value, 0.5f);
    for (int i = 0; i < 4; ++i)
        step();  // 1.5
    EXPECT_EQ(lane.x.value, 1.0f);
    EXPECT_EQ(lane.z.value, 1.0f);
    step();  // 1.75: the second x tween read its start from the first one's end
    // A quarter of the way from 1 to 2. Had the start been read when the tween was made, it would
    // be 0 and the value 0.5.
    EXPECT_FLOAT_EQ(lane.x.value, 1.25f);
    while (seq.IsActive())
        step();
    EXPECT_EQ(lane.x.value, 2.0f);
    EXPECT_EQ(frame, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "callback@6", "complete@10"}));
}

TEST_F(SequenceTest, FinishedChildrenStopSettingSoLaterOnesOwnTheValue) {
    Probe<float> x;
    Sequence seq = Sequence::Create();
    seq.Append(To(x.Get(), x.Set(), 1.0f, 0.5f)).Append(To(x.Get(), x.Set(), 0.0f, 0.5f));
    Steps(3, kQuarter);
    int sets = x.sets;
    Step(kQuarter);
    // Both children drive the same value. If the finished one went on setting its end value, the
    // two would fight over it and the count would rise by two.
    EXPECT_EQ(x.sets, sets + 1) << "only the running child sets";
    EXPECT_EQ(x.value, 0.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
    Probe<float> x;
    int calls = 0;
    Sequence seq = Sequence::Create();
    // The callback sits at the very end of the pass, at 1 s, the point where the loop wraps; it
    // must be neither lost nor run twice there.
    seq.Append(To(x.Get(), x.Set(), 1.0f, 1.0f).SetEase(Ease::Linear)).AppendCallback([&] {
        ++calls;
    });
    seq.SetLoops(2);
    Steps(5, kQuarter);
    EXPECT_FLOAT_EQ(x.value, 0.25f) << "the second pass starts over from the start value";
    EXPECT_EQ(calls, 1);
    StepUntilDone(seq, kQuarter);
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Probe<float> a;
    Probe<float> b;
    Sequence seq = Sequence::Create();
    seq.Append(To(a.Get(), a.Set(), 1.0f, 1.0f).SetEase(Ease::Linear))
        .Append(To(b.Get(), b.Set(), 1.0f, 1.0f).SetEase(Ease::Linear));
    seq.SetLoops(2, LoopType::Yoyo);
    // The timeline is 2 s long, so 2.5 s is 0.5 s into the way back, at position 1.5: a is still
    // at its end and b is at half.
    Steps(10, kQuarter);  // 2.5: half way back through b
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    StepUntilDone(seq, kQuarter);
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_EQ(b.value, 0.0f);
}

TEST_F(SequenceTest, CompletingASequenceFinishesEveryChild) {
    Probe<float> x;
    Probe<float> y;
    int childCompleted = 0;
    int called = 0;
    Sequence seq = Sequence::Create();
    seq.Append(To(x.Get(), x.Set(), 3.0f, 1.0f).OnComplete([&] { ++childCompleted; }))
        .AppendCallback([&] { ++called; })
        .Append(To(y.Get(), y.Set(), 4.0f, 1.0f));
    Step(kQuarter);
    // At 0.25 s only the first child has begun. The callback and the second tween, still ahead on
    // the timeline, must take effect as well.
    seq.Complete();
    EXPECT_EQ(x.value, 3.0f);
    EXPECT_EQ(y.value, 4.0f);
    EXPECT_EQ(childCompleted, 1);
    EXPECT_EQ(called, 1);
}

TEST_F(SequenceTest, ASequenceNestsInsideAnother) {
    Probe<float> x;
    Sequence inner = Sequence::Create();
    inner.Append(To(x.Get(), x.Set(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(To(x.Get(), x.Set(), 3.0f, 0.5f).SetEase(Ease::Linear));
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.5f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    Steps(2, kQuarter);
    EXPECT_EQ(x.value, 0.0f);
    // The inner sequence begins at 0.5, so it is 0.75 s in, and its second tween is half way from
    // 1 to 3.
    Steps(3, kQuarter);  // 1.25: half way through the inner sequence's second tween
    EXPECT_FLOAT_EQ(x.value, 2.0f);
    StepUntilDone(outer, kQuarter);
    EXPECT_EQ(x.value, 3.0f);
}

TEST_F(SequenceTest, RefusesTweensThatCannotBeNested) {
    LogCapture capture;
    Probe<float> x;
    Tween running = To(x.Get(), x.Set(), 1.0f, 1.0f);
    // Starts the tween, which makes it unfit for nesting.
    Step(kQuarter);
    Tween inOther = To(x.Get(), x.Set(), 1.0f, 1.0f);
    Sequence other = Sequence::Create();
    other.Append(inOther);
    Sequence nested = Sequence::Create();
    other.Append(nested);
    nested.AppendInterval(1.0f);
    EXPECT_EQ(capture.Count(LogType::Warning), 1u) << "a nested sequence is closed";

    Sequence seq = Sequence::Create();
    // Three refusals, one each for a tween that has started, a tween that belongs to another
    // sequence and the sequence itself. The duration stays 1 because none of them was added.
    seq.AppendInterval(1.0f).Append(running).Append(inOther).Append(seq);
    EXPECT_EQ(seq.Duration(), 1.0f);
    EXPECT_EQ(capture.Count(LogType::Warning), 4u);

    Step(kQuarter);
    seq.Append(To(x.Get(), x.Set(), 1.0f, 1.0f));
    EXPECT_EQ(capture.Count(LogType::Warning), 5u) << "a started sequence is closed";
}

TEST_F(SequenceTest, DelayedCallRunsOnceWhenItsTimeComes) {
    int calls = 0;
    int realCalls = 0;
    // Runs on game time, so it stops at 0.25 s while the scale is 0 and needs one more frame once
    // the scale is back.
    DelayedCall(0.5f, [&] { ++calls; });
    Tween real = DelayedCall(0.5f, [&] { ++realCalls; }).SetUpdate(true);
    Tween killed = DelayedCall(0.5f, [] { FAIL() << "killed calls never run"; });
    Step(kQuarter);
    killed.Kill();
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(0.0f);
    Steps(3, kQuarter);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(realCalls, 1);
    EXPECT_FALSE(real.IsActive());
    Time::SetTimeScale(1.0f);
    // More frames than the call needs, to show that it does not repeat.
    Steps(4, kQuarter);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TweenRunner::ActiveCount(), 0);
}

// Pins: a tween edited after it joined a sequence ended on the wrong value and never
// completed, because the sequence had measured it already.
TEST_F(SequenceTest, TimingEditsOfANestedTweenAreRefusedWithAWarning) {
    struct Case {
        const char* name;
        void (*edit)(Tween&);
    };
    const Case cases[] = {
        {"SetDelay", [](Tween& t) { t.SetDelay(0.5f); }},
        {"SetLoops", [](Tween& t) { t.SetLoops(3, LoopType::Yoyo); }},
        {"SetTimeScale", [](Tween& t) { t.SetTimeScale(0.25f); }},
        {"SetUpdate", [](Tween& t) { t.SetUpdate(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        Probe<float> x;
        int childCompleted = 0;
        Tween child = To(x.Get(), x.Set(), 2.0f, 0.5f).OnComplete([&] { ++childCompleted; });
        Sequence seq = Sequence::Create();
        seq.AppendInterval(0.25f).Append(child);
        c.edit(child);
        // The table name doubles as the expected text: the warning has to say which call was
        // refused.
        EXPECT_TRUE(capture.Contains(LogType::Warning, c.name));
        child.SetEase(Ease::Linear);  // changes no length: still allowed
        Steps(2, kQuarter);
        // 0.25 s into a child of 0.5 s, so half of 2. It also proves that the new ease was
        // applied, since the default OutQuad would give 1.5 here.
        EXPECT_FLOAT_EQ(x.value, 1.0f);
        // Interval and child make 0.75 s, two frames of which are done. A delay, loop or slower
        // scale that got through would need more than this one frame.
        EXPECT_EQ(StepUntilDone(seq, kQuarter), 1);
        EXPECT_EQ(x.value, 2.0f);
        EXPECT_EQ(childCompleted, 1);
    }
}

}  // namespace
}  // namespace engine::testing
