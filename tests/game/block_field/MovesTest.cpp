// Player moves: walking a held block through the grid by trades, the cells it may not
// enter, the target cell of a drag position, and the move flags.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

using ::testing::ElementsAre;
using MovesTest = FieldFixture;

TEST_F(MovesTest, DragTargetRoundsColumnsAwayFromZeroAndRowsDown) {
    struct Case {
        engine::Vec3 position;
        GridPos cell;
    } cases[] = {{{0.49f, -9.0f, 0}, {0, -9}},  {{0.5f, -9.0f, 0}, {1, -9}},
                 {{-0.5f, -9.0f, 0}, {-1, -9}}, {{-0.49f, -9.6f, 0}, {0, -10}},
                 {{2.2f, -9.49f, 0}, {2, -9}},  {{2.2f, -9.5f, 0}, {2, -10}}};
    for (const Case& c : cases)
        EXPECT_EQ(BlockManager::DragTargetCell(c.position), c.cell)
            << c.position.x << ", " << c.position.y;
}

TEST_F(MovesTest, AWalkStepsAlongTheLongerAxisAndTiesGoToTheRow) {
    BlockManager& field =
        BuildField({"17 18 19 20 21", "9 10 11 12 13", "8 22 23 24 25"}, {.withSwiper = true});
    // 8 at (-2, -11) is dragged to (0, -10): right, up (a tie), right.
    PuzzleBlock& held = At(-2, -11);
    field.OnSelectBlock(&held);
    // The target is cell (0, -10), so the walk starts with 2 columns and 1 row to go. It trades
    // right with 22, leaving 1 and 1; the tie goes up and trades with 10; the last step trades
    // right with 11. Each traded block lands in the cell the held block just left, which gives the
    // two rows below.
    field.OnDragBlock(&held, {0, -9.6f, 0});
    EXPECT_EQ(&At(0, -10), &held);
    EXPECT_EQ(Row(-11, -2, 2), (std::vector<int>{22, 10, 23, 24, 25}));
    EXPECT_EQ(Row(-10, -2, 2), (std::vector<int>{9, 11, 8, 12, 13}));
    // The block sits at its cell's centre, not at the dragged height of -9.6, and reaching the
    // target does not end the drag.
    EXPECT_EQ(held.CenterPosition(), (engine::Vec3{0, -10, 0}));
    EXPECT_TRUE(held.IsPickup);
    EXPECT_TRUE(field.IsDrag());
}

TEST_F(MovesTest, ADragStopsAtCellsThatMayNotBeEntered) {
    struct Case {
        const char* name;
        int neighbour;  // biome to the held block's right
        bool broken;
    } cases[] = {{"a hole", 9, true}, {"a solid block", 3, false}, {"a line block", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockManager& field = BuildField(
            {". . .", "8 " + std::to_string(c.neighbour) + " 9", ". . ."}, {.withSwiper = true});
        // The neighbour is spawned like the others and then broken, so the step meets a cell that
        // held a block before.
        if (c.broken)
            Break(0, -10);
        PuzzleBlock& held = At(-1, -10);
        Touch({-1, -10, 0});
        EXPECT_TRUE(field.IsDrag());
        // Column 0.1 rounds to 0, which asks for a single step right into the cell under test.
        DragTo({0.1f, -10, 0});
        EXPECT_EQ(&At(-1, -10), &held);
        EXPECT_EQ(Row(-10, -1, 1)[2], 9);
        // A refused step ends the whole drag, not just the step: field, block and swiper must all
        // let go together.
        EXPECT_FALSE(field.IsDrag());
        EXPECT_FALSE(held.IsPickup);
        EXPECT_FALSE(Block::PuzzleBlockSwiper::Instance()->IsDragging());
        // The finger is still down although the drag is over, so it has to be lifted before the
        // next case can press again.
        Lift();
        Reset();
    }
}

TEST_F(MovesTest, OnlyMovableBlocksArePickedUp) {
    BlockManager& field =
        BuildField({". . .", "3 8 .", ". . ."}, {.withBall = true, .withSwiper = true});
    field.OnSelectBlock(&At(-1, -10));  // solid: released at once
    EXPECT_FALSE(field.IsDrag());
    EXPECT_TRUE(ball_->active);
    field.OnSelectBlock(&At(0, -10));
    EXPECT_TRUE(field.IsDrag());
    // The ball is switched off while a block is held and comes back on release; the refused solid
    // block above left it on.
    EXPECT_FALSE(ball_->active);
    field.OnReleaseBlock(&At(0, -10));
    EXPECT_TRUE(ball_->active);
    EXPECT_FALSE(At(0, -10).IsPickup);
}

TEST_F(MovesTest, SetCanMovesChangesSpawnedBlocksOfOneKind) {
    BlockManager& field = BuildField({". . .", "8 8 9", ". . ."});
    field.SetCanMoves(8, false, true);
    EXPECT_FALSE(field.BlockCanSwipe({-1, -10}));
    EXPECT_TRUE(field.BlockCanSwitch({-1, -10}));
    EXPECT_TRUE(field.BlockCanSwipe({1, -10}));
    // The asked cell holds the 9, whose flags were not changed. It can go left because the 8 there
    // may still be switched, and not up because that cell is empty.
    const BlockManager::MoveFlags flags = field.GetMoveFlags({1, -10}, {0, -10});
    EXPECT_TRUE(flags.canThisMove);
    EXPECT_TRUE(flags.canLeft);
    EXPECT_FALSE(flags.canUp);
    EXPECT_FALSE(field.GetMoveFlags({0, -10}, {1, -10}).canThisMove);  // may not be dragged
}

TEST_F(MovesTest, TradedModelsGlideForATenthOfASecond) {
    BlockManager& field = BuildField({". . .", "8 9 .", ". . ."}, {.withSwiper = true});
    PuzzleBlock& held = At(-1, -10);
    PuzzleBlock& other = At(0, -10);
    field.OnSelectBlock(&held);
    // This rounds to cell (0, -10), one step right. The trade is in the grid at once, while the
    // other block's model still has to travel to column -1.
    field.OnDragBlock(&held, {0.2f, -9.7f, 0});
    EXPECT_EQ(&At(0, -10), &held);
    EXPECT_TRUE(other.IsGliding());
    // One frame of 0.11 s is just longer than the glide, so the model must have arrived.
    Step(1, 0.11);
    EXPECT_FALSE(other.IsGliding());
    EXPECT_FLOAT_EQ(other.pivot->transform().Position().x, -1);
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
