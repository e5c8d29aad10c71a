#pragma once
// A headless engine on a manual clock for tests: build objects, step frames, read state.

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/input/ScriptedPointer.h"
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
        finger_ = nullptr;
        engine_.reset();
        SceneRegistry::Clear();
    }

    void Step(int frames = 1, double seconds = kFrame) { engine_->RunFrames(frames, seconds); }

    // A scripted finger as the pointer's source; world points go through the main camera
    // as it is when they are delivered.
    ScriptedPointer& Finger() {
        if (!finger_) {
            finger_ = &ScriptedPointer::Install();
            finger_->SetWorldToScreen([](Vec3 world) {
                Camera* camera = Camera::main();
                Vec3 screen = camera ? camera->WorldToScreenPoint(world) : Vec3{};
                return Vec2{screen.x, screen.y};
            });
        }
        return *finger_;
    }

    Engine& engine() { return *engine_; }
    ManualClock& clock() { return *clock_; }

  private:
    std::unique_ptr<Engine> engine_;
    ManualClock* clock_ = nullptr;
    ScriptedPointer* finger_ = nullptr;
};

}  // namespace engine::testing
