#include <gtest/gtest.h>

#include <random>

#include "app/PlayMonkey.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/block_field/BlockManager.h"
#include "game/game_flow/SceneChanger.h"
#include "game/scenes/FieldTestScene.h"
#include "game/scenes/GameScenes.h"
#include "game/time/TimeScaleManager.h"
#include "tests/e2e/play/FieldTestFixture.h"

namespace app {
namespace {

// The monkey on a real field, with scene reloads and hit stops at random moments: under
// the sanitizers nothing may crash, leak or resume into a dead object, and every reload
// must bring a whole field back.
class PlayMonkeyTest : public testing::FieldTestFixture {};

TEST_F(PlayMonkeyTest, SurvivesReloadsAndHitStopsAtRandomMoments) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        PlayMonkey monkey(seed);
        std::mt19937 chaos(seed * 7919u);
        int reloads = 0;
        for (int frame = 0; frame < 2500; ++frame) {
            monkey.Act(
                {engine::Time::FrameCount(), true, Main::Scripts::System::LevelOutcome::Playing},
                Finger());
            const int roll = std::uniform_int_distribution<int>(0, 999)(chaos);
            if (roll < 3) {
                Main::Scripts::System::SceneChanger::Instance()
                    ->SceneChangeAsync(Scenes::kFieldTestScene, 0, 0.1f)
                    .Forget();
                ++reloads;
            } else if (roll < 10) {
                Scripts::Player::TimeScaleManager::Instance()->HitStop(0.2f, 0.1f);
            }
            Step();
        }
        Step(120);
        EXPECT_GT(reloads, 0);
        EXPECT_GT(monkey.Moves() + monkey.Taps(), 50);
        auto* field = engine::World::FindObjectOfType<Scripts::BlockSystem::BlockManager>();
        ASSERT_NE(field, nullptr);
        EXPECT_GT(field->SpawnedBlocks().Count(), 0u);
    }
}

}  // namespace
}  // namespace app
