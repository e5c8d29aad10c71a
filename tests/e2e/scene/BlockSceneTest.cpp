// The real "BlockScene" on real generated levels, headless on the manual clock: a tap in
// the middle of the screen starts the level, then the ball plays on its own (or a
// scripted finger taps), as a player would.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/game_flow/LevelWatch.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/scenes/GameScenes.h"
#include "game/stage/Ceiling.h"
#include "tests/e2e/scene/GameSceneFixture.h"

namespace Scenes::testing {
namespace {

using Main::Scripts::System::LevelOutcome;
using Main::Scripts::System::LevelWatch;
using Main::Scripts::System::SceneProgressManager;
using Scripts::BlockSystem::BlockManager;
using Scripts::Player::BallManager;

class BlockSceneTest : public GameSceneFixture {
  protected:
    // Loads the game scene at `level` and taps the middle of the screen.
    void StartLevel(int level) {
        engine::PlayerPrefs::SetInt(SceneProgressManager::kCurrentLevelKey, level);
        engine().Boot(kGameScene);
        Step(10);
        Tap(engine::Vec2{360, 640});
        watch_.Begin();
    }
    void Tap(engine::ScriptedPointer::Point at) {
        Finger().Press(at);
        Step(2);
        Finger().Release();
        Step();
    }
    // Plays up to `seconds` of game time, sampling the level; stops at its end.
    // `eachFrame` may act as a player would.
    template <class Act>
    void Play(double seconds, Act&& eachFrame) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            eachFrame();
            Step();
            watch_.Sample();
            if (watch_.Outcome() != LevelOutcome::Playing)
                return;
        }
    }
    void Play(double seconds) {
        Play(seconds, [] {});
    }
    float BallHeight() const {
        const auto* ball = BallManager::Instance()->CurrentBall();
        return ball ? ball->transform().Position().y : 0;
    }

    LevelWatch watch_;
};

TEST_F(BlockSceneTest, ABallDroppedIntoLevelFiveBreaksBlocksAndGoesDownWithoutHelp) {
    StartLevel(5);
    Step(60);
    EXPECT_FALSE(SceneProgressManager::Instance()->gameStartPanel->ActiveSelf())
        << "the tap started the level";
    EXPECT_LT(BallHeight(), 1) << "the ball was let go";
    Play(60);
    EXPECT_GT(watch_.Counts().blocksBroken, 5);
    EXPECT_LT(BallHeight(), -5) << "the ball went down through what it broke";
    const float x = BallManager::Instance()->CurrentBall()->transform().Position().x;
    EXPECT_LE(std::abs(x), 3.5f) << "the walls keep the ball over the field";
}

// A damaging, descending ceiling and a ball that makes no headway (held where it waited,
// as if stuck on a ledge nobody clears): the spikes' touch costs a heart and stops the
// ceiling for a while; when it comes on down past the ball the level is over.
TEST_F(BlockSceneTest, ALevelWithCeilingDamageEndsInAGameOverWhenNothingIsDone) {
    StartLevel(12);
    ASSERT_GT(Scripts::LevelSystem::Ceiling::Instance()->Damage(), 0);
    Scripts::Player::Ball& ball = *BallManager::Instance()->CurrentBall();
    const engine::Vec3 stuckAt = ball.transform().Position();
    Play(600, [&] {
        ball.SetPosition(stuckAt);
        ball.ResetVector();
    });
    EXPECT_EQ(watch_.Outcome(), LevelOutcome::GameOver);
    EXPECT_GE(watch_.Counts().heartsLost, 1) << "the spikes hurt the ball first";
    EXPECT_FALSE(ball.gameObject().ActiveSelf()) << "the ball burst at the game over";
}

// Every level warned "MeshCollider on "Main Camera": it has no mesh": the rig made the
// camera's collision volume before there was a mesh for it.
TEST_F(BlockSceneTest, ALevelStartsWithoutAWordAboutTheCamerasCollider) {
    engine::LogCapture log;
    StartLevel(5);
    Play(2);
    for (const engine::LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.text.find("MeshCollider"), std::string::npos) << entry.text;
    const auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto* volume = camera->gameObject().GetComponent<engine::MeshCollider>();
    ASSERT_NE(volume, nullptr) << "the volume is still there";
    EXPECT_TRUE(volume->IsTrigger());
    ASSERT_NE(volume->SharedMesh(), nullptr);
    EXPECT_GT(volume->SharedMesh()->Vertices().size(), 0u);
}

}  // namespace
}  // namespace Scenes::testing
