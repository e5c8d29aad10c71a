#include <gtest/gtest.h>

#include "app/PlayBot.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/time/Time.h"
#include "game/block_field/BlockManager.h"
#include "game/scenes/FieldTestScene.h"
#include "game/scenes/GameScenes.h"
#include "tests/e2e/play/FieldTestFixture.h"

namespace app {
namespace {

using Scripts::BlockSystem::BlockManager;

// The bot on a real generated field with the real touch surface and swiper: every drag
// it plans, made only with the scripted finger, must carry its block to the planned cell.
class PlayBotTest : public testing::FieldTestFixture {};

TEST_F(PlayBotTest, EveryPlannedDragLandsItsBlockWhereTheSearchSaid) {
    PlayBot bot;
    bot.BeginLevel();
    int checked = 0;
    std::int64_t lastChecked = -1;
    for (int frame = 0; frame < 1200; ++frame) {
        bot.Act({engine::Time::FrameCount(), true, Main::Scripts::System::LevelOutcome::Playing},
                Finger());
        Step();
        const PlayBot::PlannedMove& move = bot.LastMove();
        if (move.block && move.doneFrame < engine::Time::FrameCount() &&
            move.doneFrame != lastChecked) {
            lastChecked = move.doneFrame;
            const auto* entry = BlockManager::Instance()->SpawnedBlocks().FindValue(move.block);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->pos, move.to) << "the drag ended at frame " << move.doneFrame;
            ++checked;
        }
    }
    EXPECT_GE(bot.Moves(), 3);
    EXPECT_GE(checked, bot.Moves() - 1) << "all but one still under way at the end";
}

}  // namespace
}  // namespace app
