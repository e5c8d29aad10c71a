#include "game/stage/Ceiling.h"

#include <gtest/gtest.h>

#include "tests/support/SceneFixture.h"

namespace Scripts::LevelSystem {
namespace {

class CeilingTest : public engine::testing::SceneFixture {};

TEST_F(CeilingTest, StartsInactiveAndFollowsItsFlag) {
    Ceiling& ceiling = Ceiling::Instance();
    EXPECT_FALSE(ceiling.IsActive());
    ceiling.SetIsActive(true);
    EXPECT_TRUE(ceiling.IsActive());
}

TEST_F(CeilingTest, EachFloorDownAddsTheTablesAccelerationToTheRate) {
    Ceiling& ceiling = Ceiling::Instance();
    ceiling.SetSpeedFromLayer(10);
    EXPECT_FLOAT_EQ(ceiling.FallSpeedRate(), 1.1f);
    ceiling.SetSpeedFromLayer(0);
    EXPECT_FLOAT_EQ(ceiling.FallSpeedRate(), 1.0f);
}

}  // namespace
}  // namespace Scripts::LevelSystem
