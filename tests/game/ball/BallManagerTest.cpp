/*
 * Tests the ball manager inside a booted scene that holds it along with the pool, audio, camera
 * and effects managers. Calls to the manager are checked by what they change elsewhere: the gem
 * gauge's power, the camera pivot's offset, the ball object's position and collider, and the break
 * effect. Managers are reached through their Instance() once the scene has booted, and frames are
 * stepped where a destruction or a camera move needs time to finish.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallEffectsManager.h"
#include "game/ball/BallManager.h"
#include "game/camera/CameraManager.h"
#include "game/kit/PoolManager.h"
#include "game/rewards/GemSweeper.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Player {
namespace {

// A stand-in for the ball component: a flag the manager switches.
class StubBall : public Scripts::BlockSystem::FieldBall {
  public:
    bool active = true;
    bool IsActive() const override { return active; }
    void SetIsActive(bool value) override { active = value; }
    int StrikePower() const override { return 1; }
};

class BallManagerTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The scene has to be registered before Boot names it; its builder adds the managers that
        // the tests then look up.
        engine::SceneRegistry::Register("BlockScene", [] {
            using VelmoraKit::Common::AddManager;
            AddManager<VelmoraKit::Common::PoolManager>();
            AddManager<Services::AudioManager>();
            AddManager<CameraSystems::CameraManager>();
            AddManager<BallEffectsManager>();
            AddManager<BallManager>();
        });
        engine().Boot("BlockScene");
    }
    GemSweeper& AddGemCounter() {
        return engine::GameObject::Create("GemCounter").AddComponent<GemSweeper>();
    }
};

TEST_F(BallManagerTest, RankIsOneWithoutAGaugeAndFollowsTheGaugeOnceAttached) {
    BallManager& manager = *BallManager::Instance();
    EXPECT_EQ(manager.CurrentRank(), 1);
    manager.SetRank(5);
    EXPECT_EQ(manager.CurrentRank(), 1) << "no gauge: nothing to raise";

    GemSweeper& gems = AddGemCounter();
    manager.Init(&gems, 0);
    // The rank lives in the gauge: the manager passes it on and reads it back, so both report 4.
    manager.SetRank(4);
    EXPECT_EQ(manager.CurrentRank(), 4);
    EXPECT_EQ(gems.CurrentPower(), 4);

    // The manager is not told that its gauge is gone. After the step completes the destruction it
    // has to notice this itself and fall back to rank 1.
    engine::World::Destroy(&gems.gameObject());
    Step();
    EXPECT_EQ(manager.CurrentRank(), 1) << "a destroyed gauge is not read";
}

TEST_F(BallManagerTest, CameraModeStartsDisabledAndInitSwitchesToCollision) {
    BallManager& manager = *BallManager::Instance();
    EXPECT_EQ(manager.CurrentCameraUpdateMode(), CameraUpdateMode::Disable);
    // Init accepts a null gauge; the second argument becomes the start column.
    manager.Init(nullptr, 2.5f);
    EXPECT_EQ(manager.CurrentCameraUpdateMode(), CameraUpdateMode::Collision);
    EXPECT_FLOAT_EQ(manager.StartX(), 2.5f);
    manager.SetCurrentCameraUpdateMode(CameraUpdateMode::Always);
    EXPECT_EQ(manager.CurrentCameraUpdateMode(), CameraUpdateMode::Always);
}

TEST_F(BallManagerTest, AModeChangeMovesTheCameraFramingAndTheSameModeDoesNot) {
    auto& camera = *Scripts::CameraSystems::CameraManager::Instance();
    engine::GameObject& target = engine::GameObject::Create("Target");
    // The pivot is a child of the target, so its local position is the framing offset that the
    // modes change.
    engine::GameObject& pivot = engine::GameObject::Create("Pivot", &target.transform());
    camera.targetObject = &target;
    camera.targetObjectPivot = &pivot;

    BallManager& manager = *BallManager::Instance();
    manager.SetCurrentCameraUpdateMode(CameraUpdateMode::Always);
    // Gives the camera frames to finish moving the pivot before its position is compared exactly.
    Step(30);
    EXPECT_EQ(pivot.transform().LocalPosition(), engine::Vec3(0, 3, 0)) << "looks ahead below";
    // Puts the pivot where no mode would, so that any move caused by setting the same mode again
    // would show.
    pivot.transform().SetLocalPosition({7, 7, 0});
    manager.SetCurrentCameraUpdateMode(CameraUpdateMode::Always);
    Step(30);
    EXPECT_EQ(pivot.transform().LocalPosition(), engine::Vec3(7, 7, 0)) << "no change, no move";
    manager.SetCurrentCameraUpdateMode(CameraUpdateMode::Collision);
    Step(30);
    EXPECT_EQ(pivot.transform().LocalPosition(), engine::Vec3(0, -1.5f, 0));
}

TEST_F(BallManagerTest, TheBallStartsOnTheCentreLineAndBurstsOrStopsColliding) {
    engine::Rigidbody& body = AddBall("Ball", {3, 5, 0.5f});
    engine::GameObject& ball = body.gameObject();
    auto& burst = engine::GameObject::Create("Break").AddComponent<engine::ParticleSystem>();
    // Keeps the effect from starting by itself, so that IsPlaying at the end points to the burst.
    burst.Settings().playOnAwake = false;
    BallEffectsManager::Instance()->breakEffect = &burst;
    BallManager& manager = *BallManager::Instance();
    manager.SetBallObject(&ball);

    // Only x changes, from 3 to the start column 0.5; height and depth are kept.
    manager.Init(nullptr, 0.5f);
    EXPECT_EQ(ball.transform().Position(), engine::Vec3(0.5f, 5, 0.5f));

    manager.Complete();
    EXPECT_FALSE(ball.GetComponent<engine::CircleCollider>()->Enabled());
    EXPECT_EQ(manager.CurrentCameraUpdateMode(), CameraUpdateMode::Disable);

    // Up to here the manager has worked with the bare object. The stub comes in now to record the
    // active flag that the manager switches.
    StubBall& stub = ball.AddComponent<StubBall>();
    manager.SetBall(&stub);
    EXPECT_EQ(manager.BallObject(), &ball);
    manager.SetBallEnable(false);
    EXPECT_FALSE(manager.BallEnable());
    // Enabled again so that the inactive state checked below has to come from BallDestroy and not
    // from the earlier switch-off.
    manager.SetBallEnable(true);
    manager.BallDestroy();
    EXPECT_FALSE(stub.active) << "a burst ball is inactive";
    EXPECT_FALSE(ball.ActiveSelf());
    EXPECT_TRUE(burst.IsPlaying());
    // The effect was created elsewhere, so the burst has to move it to the ball before playing it.
    EXPECT_EQ(burst.transform().Position(), engine::Vec3(0.5f, 5, 0.5f));
}

}  // namespace
}  // namespace Scripts::Player
