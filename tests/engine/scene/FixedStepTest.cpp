#include <gtest/gtest.h>

#include "tests/engine/scene/Recorder.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class FixedStepTest : public SceneFixture {};

struct FixedStepCase {
    float timeScale;
    int frames;
    double frameSeconds;
    int expectedSteps;
};

TEST_F(FixedStepTest, StepsFollowScaledTime) {
    // One warm-up frame lets the component start; the steps are counted after it.
    const FixedStepCase cases[] = {
        {1.0f, 60, 1.0 / 60.0, 50},  // one second: 50 steps of 0.02 s
        {0.1f, 60, 1.0 / 60.0, 5},   // a tenth of a second of game time
        {0.0f, 60, 1.0 / 60.0, 0},   // frozen
        {1.0f, 1, 1.0, 16},          // a 1 s hitch counts only 1/3 s
        {1.0f, 3, 0.01, 1},          // short frames accumulate
    };
    Journal journal;
    for (const auto& c : cases) {
        World::Reset();
        Time::Reset();
        auto& rec = GameObject::Create("r").AddComponent<Recorder>(journal, "r");
        Time::SetTimeScale(1.0f);
        Step(1, 0.0);
        Time::SetTimeScale(c.timeScale);
        Step(c.frames, c.frameSeconds);
        EXPECT_EQ(rec.fixedUpdates, c.expectedSteps)
            << "scale " << c.timeScale << ", " << c.frames << " frames of " << c.frameSeconds;
    }
    World::Reset();
}

TEST_F(FixedStepTest, ScaledDeltaIsCappedAndScaledWhileRealDeltaIsNot) {
    Time::SetTimeScale(0.5f);
    Step(1, 1.0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 3.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.0);
    Time::SetTimeScale(-2.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f) << "a negative scale is refused";
}

}  // namespace
}  // namespace engine::testing
