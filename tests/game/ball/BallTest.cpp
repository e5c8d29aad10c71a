/*
 * Tests the ball's own behaviour in stepped physics: the kick from a floor, the cap on upward
 * speed, freezing and resuming, and the camera modes it drives. Contacts are not watched directly;
 * the tests read PrevVector, the velocity the ball stores at each physics step, and compare it
 * with the ball's bouncePower and horizontalSpeed. The ball reaches its surroundings through
 * manager instances, so these have to exist before a ball is made.
 */
#include "game/ball/Ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallEffectsManager.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockManager.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace Scripts::Player::testing {
namespace {

using engine::Vec3;

// A ball over a wide static floor whose top is at y = -0.5, with the camera rig, in the
// play plane; each StepFixed is one physics step of 0.02 s.
class BallTest : public CameraSystems::testing::CameraRigFixture {
  protected:
    // Has to match the length of a StepFixed step, since the expected drag is worked out from it.
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        CameraRigFixture::SetUp();
        // Set up before the managers, so whatever they read or save goes to memory and not to the
        // player's stored preferences.
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        // What the ball calls: its manager and effects, the sound, the hearts, the field.
        using VelmoraKit::Common::AddManager;
        AddManager<Services::AudioManager>();
        AddManager<BallManager>();
        AddManager<BallEffectsManager>();
        AddManager<HpManager>();
        AddManager<BlockSystem::BlockManager>();
        manager().Init(3, 3, -40, nullptr, nullptr);
    }
    // The scene goes first and the preferences last, so anything saved during teardown still lands
    // in memory.
    void TearDown() override {
        CameraRigFixture::TearDown();
        prefs_.reset();
    }

    // Collider and body are added before the Ball component, which works on both, and the ball is
    // then registered with BallManager. The bullet setting asks for continuous collision, so a
    // fast ball does not skip past thin blocks between steps.
    Ball& MakeBall(Vec3 at) {
        engine::GameObject& go = Place("Ball", at);
        go.AddComponent<engine::CircleCollider>().SetRadius(0.25f);
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.SetBullet(true);
        body.SetFreezeRotation(true);
        Ball& ball = go.AddComponent<Ball>();
        BallManager::Instance()->SetBall(&ball);
        return ball;
    }
    engine::Rigidbody& BodyOf(Ball& ball) { return *ball.GetComponent<engine::Rigidbody>(); }
    // The block is 1 high and placed by its centre, so a top of -0.5 needs a centre at y = -1.
    void AddFloor(float top = -0.5f) { AddBlock("Floor", {0, top - 0.5f}, {20, 1}); }

    // Steps until the ball's stored velocity shows a kick of bouncePower (the step after
    // its first floor contact); false when none came.
    bool StepUntilBounce(Ball& ball, int maxSteps = 200) {
        for (int i = 0; i < maxSteps; ++i) {
            StepFixed();
            // Exact comparison works because a floor contact sets the upward speed to bouncePower
            // itself, and the stored velocity shows it before gravity changes it.
            if (ball.PrevVector().y == ball.bouncePower)
                return true;
        }
        return false;
    }

    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
};

TEST_F(BallTest, AFloorContactKicksTheBallUpAndABallWithoutSidewaysSpeedGoesLeft) {
    AddFloor();
    Ball& ball = MakeBall({0, 1});
    ASSERT_TRUE(StepUntilBounce(ball));
    // Reset to -horizontalSpeed, then one step of drag: 1 - 0.02 * horizontalDrag.
    EXPECT_FLOAT_EQ(ball.PrevVector().x, -ball.horizontalSpeed * (1 - kDt * ball.horizontalDrag));
    EXPECT_FLOAT_EQ(ball.PrevVector().y, ball.bouncePower);

    // Without further contacts sideways speed keeps decaying by the same factor.
    const float before = ball.PrevVector().x;
    StepFixed();
    EXPECT_NEAR(ball.PrevVector().x, before * (1 - kDt * ball.horizontalDrag), 1e-5f);
}

TEST_F(BallTest, AfterAnyContactTheUpwardSpeedNeverExceedsBouncePower) {
    // A wall on the right: its normal is sideways, so the bounce is not forced, only capped.
    AddBlock("Wall", {0.8f, 0}, {0.5f, 20});
    // The wall's left face is at 0.8 - 0.25 = 0.55, so a ball of radius 0.25 touches it at x =
    // 0.3. At speed 10 it covers 0.2 a step and arrives during the second.
    Ball& ball = MakeBall({0, 0});
    // Without gravity the speed of 20 cannot drop by itself, so reading bouncePower means the
    // contact capped it.
    BodyOf(ball).SetUseGravity(false);
    BodyOf(ball).SetVelocity({10, 20, 0});
    bool capped = false;
    for (int i = 0; i < 10 && !capped; ++i) {
        StepFixed();
        capped = ball.PrevVector().y == ball.bouncePower;
    }
    EXPECT_TRUE(capped) << "the wall contact caps 20 at bouncePower";
    EXPECT_LT(ball.PrevVector().x, 0) << "bounced off the wall: sideways speed reset leftward";
}

TEST_F(BallTest, AFrozenBallResumesWithTheVelocityOfItsLastStepUnlessLocked) {
    Ball& ball = MakeBall({0, 5});
    StepFixed(10);
    const Vec3 kept = ball.PrevVector();
    // Makes sure there is a real falling speed to restore; with a velocity near zero the last
    // check would prove little.
    ASSERT_LT(kept.y, -1);

    // Freezing makes the body kinematic and turns its collider off, so neither gravity nor
    // contacts can move it.
    ball.SetIsActive(false);
    EXPECT_TRUE(BodyOf(ball).IsKinematic());
    EXPECT_FALSE(ball.GetComponent<engine::CircleCollider>()->Enabled());
    const Vec3 frozenAt = ball.transform().Position();
    StepFixed(20);
    EXPECT_EQ(ball.transform().Position(), frozenAt);

    ball.SetIsActiveLock(true);
    ball.SetIsActive(true);  // locked: nothing changes
    EXPECT_FALSE(ball.IsActive());
    EXPECT_TRUE(BodyOf(ball).IsKinematic());

    // Releasing the lock does not apply the refused call; the ball has to be activated again.
    ball.SetIsActiveLock(false);
    ball.SetIsActive(true);
    EXPECT_TRUE(ball.GetComponent<engine::CircleCollider>()->Enabled());
    // Checked before any further step, so gravity has not yet changed the restored velocity.
    EXPECT_EQ(BodyOf(ball).Velocity(), kept);
}

TEST_F(BallTest, ContactsMoveTheCameraTargetToTheWholeRowTowardZero) {
    AddFloor(-3.7f);
    Ball& ball = MakeBall({0, -3});
    ball.SetCurrentCameraUpdateMode(CameraUpdateMode::Collision);
    ASSERT_TRUE(StepUntilBounce(ball));
    // Truncation gives -3 where rounding down would give -4, a difference that appears only for
    // negative heights.
    EXPECT_FLOAT_EQ(manager().TargetPosition().y, -3) << "-3.7 truncates toward zero";
}

TEST_F(BallTest, TheCameraModeSetsTheFramingOnceAndCompleteStopsColliding) {
    Ball& ball = MakeBall({0, 0});
    // Set on the ball but read from the manager: the mode is shared between the two.
    ball.SetCurrentCameraUpdateMode(CameraUpdateMode::Always);
    EXPECT_EQ(BallManager::Instance()->CurrentCameraUpdateMode(), CameraUpdateMode::Always);
    // Moved by hand with no contact involved, so only a mode that follows the ball every frame can
    // bring the target to -6.
    ball.transform().SetPosition({0, -6, 0});
    Step();
    EXPECT_FLOAT_EQ(manager().TargetPosition().y, -6) << "Always follows the ball each frame";

    ball.Complete();
    EXPECT_EQ(ball.CurrentCameraUpdateMode(), CameraUpdateMode::Disable);
    EXPECT_FALSE(ball.GetComponent<engine::CircleCollider>()->Enabled());
}

TEST_F(BallTest, TheManagerFreezesTheBallOnTheCentreColumnAndBurstsItAtGameOver) {
    Ball& ball = MakeBall({2, 4});
    // Init reaches the registered ball: it freezes it, sets its camera mode and moves x from 2 to
    // 0.5, leaving the height at 4.
    BallManager::Instance()->Init(nullptr, 0.5f);
    EXPECT_FALSE(ball.IsActive());
    EXPECT_EQ(ball.CurrentCameraUpdateMode(), CameraUpdateMode::Collision);
    EXPECT_EQ(ball.transform().Position(), (Vec3{0.5f, 4, 0}));
    EXPECT_EQ(BallManager::Instance()->CurrentRank(), 1) << "no gem gauge: rank 1";

    BallManager::Instance()->BallDestroy();
    EXPECT_FALSE(ball.gameObject().ActiveSelf());
    EXPECT_FALSE(BallManager::Instance()->BallEnable());
}

TEST_F(BallTest, ADropFromTwoHundredRowsLandsOnTheFloorAndBouncesOnIt) {
    AddFloor();
    Ball& ball = MakeBall({0, 200});
    float lowest = 200;
    int bounces = 0;
    // 600 steps of 0.02 s make 12 s, time for the long fall and for later bounces.
    for (int i = 0; i < 600; ++i) {
        StepFixed();
        // The lowest point is tracked over every step, since a ball that dipped through the floor
        // and came back would look fine at the end.
        lowest = std::min(lowest, ball.transform().Position().y);
        if (ball.PrevVector().y == ball.bouncePower)
            ++bounces;
    }
    EXPECT_GT(lowest, -0.5f) << "never through the floor";
    // A second bounce shows that the kick works again after the ball has left the floor, not just
    // on the first landing.
    EXPECT_GE(bounces, 2) << "the floor keeps kicking it up";
}

}  // namespace
}  // namespace Scripts::Player::testing
