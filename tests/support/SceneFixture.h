#pragma once
// A headless engine on a manual clock for tests: build objects, step frames, read state.

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine::testing {

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        SceneRegistry::Clear();
        auto clock = std::make_unique<ManualClock>();
        clock_ = clock.get();
        engine_ = std::make_unique<Engine>(std::move(clock));
    }
    void TearDown() override {
        engine_.reset();
        SceneRegistry::Clear();
    }

    void Step(int frames = 1, double seconds = kFrame) { engine_->RunFrames(frames, seconds); }

    Engine& engine() { return *engine_; }
    ManualClock& clock() { return *clock_; }

  private:
    std::unique_ptr<Engine> engine_;
    ManualClock* clock_ = nullptr;
};

}  // namespace engine::testing
