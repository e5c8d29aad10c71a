#include <gtest/gtest.h>

#include "game/ball/BallManager.h"
#include "game/ball/GemSweeper.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Player {
namespace {

class BallManagerTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::SceneRegistry::Register("BlockScene", [] {});
        engine().Boot("BlockScene");
    }
    GemSweeper& AddGemCounter() {
        return engine::GameObject::Create("GemCounter").AddComponent<GemSweeper>();
    }
};

TEST_F(BallManagerTest, RankIsOneWithoutAGaugeAndFollowsTheGaugeOnceAttached) {
    BallManager& manager = BallManager::Instance();
    EXPECT_EQ(manager.CurrentRank(), 1);
    manager.SetRank(5);
    EXPECT_EQ(manager.CurrentRank(), 1) << "no gauge: nothing to raise";

    GemSweeper& gems = AddGemCounter();
    manager.Init(&gems, 0);
    manager.SetRank(4);
    EXPECT_EQ(manager.CurrentRank(), 4);
    EXPECT_EQ(gems.CurrentPower(), 4);

    engine::World::Destroy(&gems.gameObject());
    Step();
    EXPECT_EQ(manager.CurrentRank(), 1) << "a destroyed gauge is not read";
}

TEST_F(BallManagerTest, CameraModeStartsDisabledAndInitSwitchesToCollision) {
    BallManager& manager = BallManager::Instance();
    EXPECT_EQ(manager.CurrentCameraUpdateMode(), CameraUpdateMode::Disable);
    manager.Init(nullptr, 2.5f);
    EXPECT_EQ(manager.CurrentCameraUpdateMode(), CameraUpdateMode::Collision);
    EXPECT_FLOAT_EQ(manager.StartX(), 2.5f);
    manager.SetCurrentCameraUpdateMode(CameraUpdateMode::Always);
    EXPECT_EQ(manager.CurrentCameraUpdateMode(), CameraUpdateMode::Always);
}

}  // namespace
}  // namespace Scripts::Player
