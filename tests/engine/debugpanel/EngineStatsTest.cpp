/*
 * Builds a small physics scene and compares ReadEngineCounts() with what was put into it, before
 * and after stepping and after destroying an object.
 */
#include <gtest/gtest.h>

#include "engine/debugpanel/EngineStats.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class EngineStatsTest : public SceneFixture {};

TEST_F(EngineStatsTest, CountsTheObjectsComponentsBodiesAndTouchingContactsOfNow) {
    AddBlock("Floor", {0, 0, 0}, {4, 1});
    AddBall("Ball", {0, 0.76f, 0});
    AddBall("Far", {20, 20, 0});
    const EngineStats before = ReadEngineCounts();
    EXPECT_EQ(before.objects, 3u);
    EXPECT_GE(before.components, 5u);  // three transforms, a box, two circles, two bodies
    // Gives the near ball time to land on the floor. Far, high up and well to the side, is still
    // falling and adds a body but no contact.
    StepFixed(10);
    const EngineStats now = ReadEngineCounts();
    EXPECT_EQ(now.bodies, 3) << "a static collider has a body of its own";
    EXPECT_EQ(now.contacts, 1) << "only the ball resting on the floor touches";
    World::Destroy(World::Find("Far"));
    // The counts are read after a frame has passed, once the destroyed object is gone.
    Step();
    EXPECT_EQ(ReadEngineCounts().objects, 2u);
    EXPECT_LT(ReadEngineCounts().components, now.components);
}

}  // namespace
}  // namespace engine::testing
