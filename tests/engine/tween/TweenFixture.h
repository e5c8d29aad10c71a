#pragma once
// Frame stepping and small stand-ins shared by the tween tests.

#include <gtest/gtest.h>

#include "engine/core/Cancellation.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenFactory.h"
#include "tests/support/FakeOwner.h"

namespace engine::testing {

// A value a tween drives, counting how often it was set.
template <class T>
struct Probe {
    T value{};
    int sets = 0;

    TweenGetter<T> Get() {
        return [this] { return value; };
    }
    TweenSetter<T> Set() {
        return [this](T v) {
            value = v;
            ++sets;
        };
    }
};

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Random::SetSeed(1234);
        TweenRunner::KillAll();
    }
    void TearDown() override {
        TweenRunner::KillAll();
        Time::Reset();
    }

    // One engine frame of `dt` real seconds.
    void Step(double dt) {
        now_ += dt;
        Time::BeginFrame(dt, now_);
        TweenRunner::Tick();
    }
    void Steps(int frames, double dt) {
        for (int i = 0; i < frames; ++i)
            Step(dt);
    }
    // Frames of `dt` until the tween is over; fails rather than spin forever.
    int StepUntilDone(const Tween& tween, double dt, int maxFrames = 10000) {
        int frames = 0;
        while (tween.IsActive() && frames < maxFrames) {
            Step(dt);
            ++frames;
        }
        EXPECT_FALSE(tween.IsActive()) << "still running after " << maxFrames << " frames";
        return frames;
    }

    double now_ = 0.0;
};

}  // namespace engine::testing
