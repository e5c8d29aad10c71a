/*
 * Pins the Tick in which each frame-based wait resumes, and in what order. The coroutines append
 * to a vector held by reference as they resume, and the tests advance time by hand and compare the
 * vector after each step. BeginFrame moves only the clock and Tick resumes whatever is due, so
 * calling them separately shows what happens within one frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TaskFixture.h"
#include "engine/core/Log.h"
#include "engine/tasks/Coroutines.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class FrameWaitsTest : public testing::TaskFixture {};

enum class Step { Yield, NextFrame };

// Logs the frame count, then waits; three times.
Task<> LogFrames(Step step, std::vector<std::int64_t>& frames) {
    // Each pass records before it waits, so the first entry is the starting frame and the next two
    // show where the first two waits ended.
    for (int i = 0; i < 3; ++i) {
        frames.push_back(Time::FrameCount());
        if (step == Step::Yield)
            co_await Yield();
        else
            co_await NextFrame();
    }
}

TEST_F(FrameWaitsTest, YieldResumesAtTheNextTickAndNextFrameAtTheNextFramesTick) {
    struct Case {
        Step step;
        std::vector<std::int64_t> frames;
    };
    // Started from "Update" in frame 1, before that frame's Tick. A Yield then resumes
    // in frame 1's Tick; one registered during a Tick waits for the next frame.
    const Case cases[] = {{Step::Yield, {1, 1, 2}}, {Step::NextFrame, {1, 2, 3}}};
    for (const auto& c : cases) {
        // Both cases expect frame numbers counted from 1, so the count starts over here.
        Time::Reset();
        // Two tasks, so that the first one's new wait lands behind a wait the Tick has
        // yet to visit.
        std::vector<std::int64_t> first, second;
        BeginFrame();
        Task<> a = LogFrames(c.step, first);
        Task<> b = LogFrames(c.step, second);
        // Still frame 1: a Yield resumes and records a second 1, then records 2 in the next Frame.
        // NextFrame is not due yet and records 2 and 3 in the two Frames that follow.
        TaskScheduler::Tick();
        Frame();
        Frame();
        EXPECT_EQ(first, c.frames);
        EXPECT_EQ(second, c.frames);
        // The NextFrame tasks are still in their third wait and refer to the vectors above, so
        // they are freed before those vectors go out of scope.
        TaskScheduler::Shutdown();
    }
}

TEST_F(FrameWaitsTest, SecondTickInTheSameFrameResumesWhatTheFirstRegistered) {
    std::vector<std::int64_t> frames;
    Task<> task = LogFrames(Step::Yield, frames);
    // No BeginFrame comes between the two Ticks, so the second one resumes the new Yield without a
    // new frame.
    TaskScheduler::Tick();
    EXPECT_EQ(frames.size(), 2u);  // the Yield registered inside this Tick waited
    TaskScheduler::Tick();
    EXPECT_EQ(frames.size(), 3u);
}

Task<> WaitThenLog(int kind, const bool& flag, Lines& log) {
    switch (kind) {
        case 0:
            co_await NextFrame();
            log.push_back("next frame");
            break;
        case 1:
            // The condition holds the flag by reference and so sees the test change it after the
            // wait has begun.
            co_await WaitUntil([&flag] { return flag; });
            log.push_back("until");
            break;
        case 2:
            co_await Delay(0.01);
            log.push_back("delay");
            break;
        case 3:
            co_await Yield();
            log.push_back("yield");
            break;
    }
}

TEST_F(FrameWaitsTest, WaitsDueInTheSameTickResumeInRegistrationOrderWhateverTheirKind) {
    Lines log;
    bool flag = false;
    BeginFrame();
    std::vector<Task<>> tasks;
    for (int kind : {0, 1, 2, 3})
        tasks.push_back(WaitThenLog(kind, flag, log));
    // Only the Yield is due: the frame has not changed, the flag is false and no time has passed
    // since the delay began.
    TaskScheduler::Tick();
    EXPECT_EQ(log, Lines{"yield"});

    flag = true;
    // A default frame lasts 1/60 s, about 0.017, which is more than the 0.01 delay. The three
    // remaining waits therefore fall due together, and the log shows the order they were started
    // in.
    Frame();
    EXPECT_EQ(log, (Lines{"yield", "next frame", "until", "delay"}));
}

// The name is taken by value because the coroutine reads it after the wait, when the caller's
// temporary string is gone.
Task<> LogAfterDelay(double seconds, DelayType type, Lines& log, std::string name) {
    co_await Delay(seconds, type);
    log.push_back(name);
}

TEST_F(FrameWaitsTest, ScaledDelayStandsStillAtTimeScaleZeroRealtimeDoesNot) {
    Lines log;
    Time::SetTimeScale(0.0f);
    Task<> scaled = LogAfterDelay(0.5, DelayType::Scaled, log, "scaled");
    Task<> realtime = LogAfterDelay(0.5, DelayType::Realtime, log, "realtime");
    // Four frames make 0.4 s of real time, short of the 0.5 s delay; the fifth reaches it.
    for (int i = 0; i < 4; ++i)
        Frame(0.1);
    EXPECT_TRUE(log.empty());
    Frame(0.1);  // ten float-summed tenths still reach half a second
    EXPECT_EQ(log, Lines{"realtime"});
    // Two more real seconds pass, and the scaled delay must not count any of them.
    for (int i = 0; i < 20; ++i)
        Frame(0.1);
    EXPECT_EQ(log, Lines{"realtime"});

    // Each 0.1 s frame now adds 0.2 scaled seconds: two frames give 0.4, still short of 0.5, and
    // the third gives 0.6.
    Time::SetTimeScale(2.0f);
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(log, Lines{"realtime"});
    Frame(0.1);  // 0.6 scaled seconds since the scale came back
    EXPECT_EQ(log, (Lines{"realtime", "scaled"}));
}

TEST_F(FrameWaitsTest, ZeroDelayStillWaitsForTheTick) {
    Lines log;
    Task<> task = LogAfterDelay(0.0, DelayType::Scaled, log, "done");
    EXPECT_TRUE(log.empty());
    // A Tick without a new frame is enough, since a zero delay is due in the frame it began in.
    TaskScheduler::Tick();
    EXPECT_EQ(log, Lines{"done"});
}

Task<> CountUntil(std::function<bool()> condition, bool until, Lines& log) {
    if (until)
        co_await WaitUntil(std::move(condition));
    else
        co_await WaitWhile(std::move(condition));
    log.push_back("done");
}

TEST_F(FrameWaitsTest, ConditionIsCheckedAtOnceThenOncePerTick) {
    for (bool until : {true, false}) {
        Lines log;
        int checks = 0;
        bool met = false;
        // WaitUntil waits for true, WaitWhile for false.
        auto condition = [&] {
            ++checks;
            // One lambda serves both kinds. With until true it returns met; with until false it
            // returns the opposite, so WaitWhile also ends once met is true.
            return met == until;
        };
        met = true;
        // The condition already holds, so the wait ends inside this call and no Tick is needed.
        // The copies of the lambda all count into the same checks variable.
        Task<> immediate = CountUntil(condition, until, log);
        EXPECT_EQ(log, Lines{"done"});

        met = false;
        checks = 0;
        Task<> later = CountUntil(condition, until, log);
        Frame();
        Frame();
        // One check when the wait starts and one in each of the two Ticks.
        EXPECT_EQ(checks, 3);
        met = true;
        Frame();
        EXPECT_EQ(log, (Lines{"done", "done"}));
        EXPECT_EQ(checks, 4);
    }
}

Task<> CatchConditionFailure(Lines& log, const bool& explode) {
    try {
        // What the condition throws during a Tick comes out of this co_await, so the coroutine can
        // catch it like any failed wait.
        co_await WaitUntil([&explode]() -> bool {
            if (explode)
                throw std::runtime_error("sensor broke");
            return false;
        });
    } catch (const std::runtime_error& e) {
        log.push_back(e.what());
    }
}

Task<> YieldThen(std::string what, Lines& log) {
    co_await Yield();
    // Logged before the throw, so the failing task leaves its line too.
    log.push_back(what);
    if (what == "throw")
        throw std::runtime_error("thrown while ticking");
}

TEST_F(FrameWaitsTest, ThrowingOrFinishingCoroutinesDoNotBreakTheTick) {
    LogCapture capture;
    Lines log;
    bool explode = false;
    Task<> failing = CatchConditionFailure(log, explode);
    // These two frames end while the Tick still has waits to visit, one by throwing and one by
    // returning. The task started after them shows that the Tick carried on.
    YieldThen("throw", log).Forget();
    YieldThen("finish", log).Forget();
    Task<> last = YieldThen("last", log);
    // Set only now because WaitUntil checks its condition at once; set earlier, the throw would
    // come while the task was starting and not in the Tick.
    explode = true;
    Frame();
    EXPECT_EQ(log, (Lines{"sensor broke", "throw", "finish", "last"}));
    EXPECT_TRUE(capture.Contains(LogType::Error, "thrown while ticking"));
    EXPECT_TRUE(last.IsCompleted());
}

}  // namespace
}  // namespace engine
