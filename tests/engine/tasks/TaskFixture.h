#pragma once
// Drives frames by hand: time advances, then the scheduler ticks, as in the engine's
// update phase. Every test ends with a Shutdown so that LeakSanitizer sees any frame
// the library failed to free.

#include <gtest/gtest.h>

#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Time.h"

namespace engine::testing {

class TaskFixture : public ::testing::Test {
  protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override {
        TaskScheduler::Shutdown();
        EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
        EXPECT_EQ(TaskScheduler::PolledWaitCount(), 0u);
        Time::Reset();
    }

    // Starts a frame that took `seconds` of real time, then ticks.
    void Frame(double seconds = 1.0 / 60.0) {
        BeginFrame(seconds);
        TaskScheduler::Tick();
    }
    // Only the first half of a frame: what components' Update would see.
    void BeginFrame(double seconds = 1.0 / 60.0) {
        now_ += seconds;
        Time::BeginFrame(seconds, now_);
    }

  private:
    double now_ = 0;
};

}  // namespace engine::testing
