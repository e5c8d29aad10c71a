// Engine calls made where they may not be: each stops a debug build at the call, naming
// it; a release build logs it and steps aside.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/tasks/Coroutines.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class WrongPhaseDeathTest : public SceneFixture {};

struct Act : Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate)
            onUpdate();
    }
};

Task<> QuitAfterAFrame(Engine& engine) {
    co_await NextFrame();
    engine.Quit();
}

TEST_F(WrongPhaseDeathTest, TheFrameIsDrivenAndEndedOnlyFromOutsideIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* says;
    };
    const Case cases[] = {
        {"a frame from an Update",
         [this] {
             GameObject::Create("actor").AddComponent<Act>().onUpdate = [this] {
                 engine().Tick(kFrame);
             };
             Step();
         },
         "Engine::Tick was called inside a frame"},
        {"frames from a render hook",
         [this] {
             engine().AddPhaseHook(FramePhase::Render, [this] { Step(); });
             Step();
         },
         "Engine::Tick was called inside a frame"},
        {"quitting from a task",
         [this] {
             QuitAfterAFrame(engine()).Forget();
             Step(2);
         },
         "Engine::Quit was called inside a frame; use RequestQuit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEBUG_DEATH(c.run(), c.says);
    }
}

TEST_F(WrongPhaseDeathTest, OnlyOneEngineRunsAtATime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A release build refuses the second one by throwing.
    EXPECT_DEBUG_DEATH(
        EXPECT_THROW(Engine second(std::make_unique<ManualClock>()), std::logic_error),
        "Only one Engine may run at a time");
    EXPECT_EQ(Engine::Current(), &engine());
}

}  // namespace
}  // namespace engine::testing
