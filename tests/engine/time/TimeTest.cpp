/*
 * Feeds hand-made frame lengths to the engine clock and checks the number of fixed steps, the
 * scaled delta and the warnings that come back. Time is global state, so the fixture resets it
 * around each test; a scale set in one would otherwise leak into the next. Frame advances its own
 * running clock and hands it over together with the length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

class TimeTest : public ::testing::Test {
  protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    int Frame(double seconds) {
        now_ += seconds;
        return Time::BeginFrame(seconds, now_);
    }

  private:
    double now_ = 0;
};

// Pins: an infinite or NaN scale made BeginFrame loop until signed overflow.
TEST_F(TimeTest, ScalesThatAreNotFiniteOrAreNegativeAreRefusedAndTheOldOneStays) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float refused[] = {kInf, -kInf, std::nanf(""), -0.5f};
    Time::SetTimeScale(0.5f);
    for (float scale : refused) {
        LogCapture capture;
        Time::SetTimeScale(scale);
        EXPECT_EQ(Time::TimeScale(), 0.5f) << scale;
        EXPECT_TRUE(capture.Contains(LogType::Warning, "refused")) << scale;
    }
    // 0.04 s at the kept scale of 0.5 is 0.02 s of scaled time, enough for one fixed step.
    EXPECT_EQ(Frame(0.04), 1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);

    Time::SetTimeScale(0.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

// Pins: the 1/3 s cap on the frame does not bound the steps under a large scale.
TEST_F(TimeTest, FixedStepsOfOneFrameAreBoundedAndTheDropIsLoggedOncePerRun) {
    LogCapture capture;
    Time::SetTimeScale(std::numeric_limits<float>::max());
    EXPECT_EQ(Frame(1.0), Time::kMaximumFixedStepsPerFrame);
    // Far shorter than the 1/3 s cap, yet still over the step limit at this scale, so it continues
    // the same run and adds no warning.
    EXPECT_EQ(Frame(1.0 / 60.0), Time::kMaximumFixedStepsPerFrame);
    EXPECT_EQ(capture.Count(LogType::Warning), 1u) << "one line for a run of such frames";
    EXPECT_TRUE(capture.Contains(LogType::Warning, "dropped"));

    // The dropped time is not owed later: back at scale 1, steps follow the frames.
    Time::SetTimeScale(1.0f);
    int steps = 0;
    for (int i = 0; i < 50; ++i)
        steps += Frame(0.02);
    // One step per frame is expected; the tolerance leaves room for rounding at a step boundary.
    EXPECT_NEAR(steps, 50, 1);

    Time::SetTimeScale(1000.0f);
    EXPECT_EQ(Frame(1.0), Time::kMaximumFixedStepsPerFrame);
    EXPECT_EQ(capture.Count(LogType::Warning), 2u) << "a new run is logged again";
}

TEST_F(TimeTest, AFrameOfNoFiniteLengthCountsAsNothing) {
    LogCapture capture;
    const double bad[] = {std::numeric_limits<double>::infinity(), std::nan(""), -1.0};
    for (double seconds : bad) {
        // Calls BeginFrame directly, because Frame would add the infinity or NaN to now_.
        EXPECT_EQ(Time::BeginFrame(seconds, 1.0), 0) << seconds;
        EXPECT_EQ(Time::DeltaTime(), 0.0f);
        EXPECT_TRUE(std::isfinite(Time::UnscaledTime()));
    }
    EXPECT_EQ(capture.Count(LogType::Warning), 3u);
}

}  // namespace
}  // namespace engine
