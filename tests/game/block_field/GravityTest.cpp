// Gravity: one cell per step into holes, bodies fall whole, line blocks and the ball on
// solid ground hold blocks up, and a held block pauses it all.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

using ::testing::ElementsAre;
using GravityTest = FieldFixture;

// Column 0 of rows -8 to -12, top first: biome, -1 for a hole, -2 for no entry.
std::vector<int> Column(const BlockManager& field) {
    std::vector<int> out;
    for (int y = -8; y >= -12; --y) {
        const PuzzleBlock* b = field.FindBlock({0, y});
        out.push_back(!b ? -2 : b->IsBreak() ? -1 : b->Biome());
    }
    return out;
}

struct GravityCase {
    const char* name;
    std::vector<std::string> grid;
    std::vector<std::pair<int, int>> holes;
    std::vector<int> columnAfterOneStep;  // column 0, rows -8 to -12
};

TEST_F(GravityTest, OneStepMovesWhatMayFallByOneCell) {
    const GravityCase cases[] = {
        {"a block over a hole falls and the hole rises",
         {". . .", ". 8 .", ". 2 .", ". 9 .", ". 9 ."},
         {{0, -10}},
         {-2, -1, 8, 9, 9}},
        {"a column of mixed kinds falls as one",
         {". 8 .", ". 4 .", ". 16 .", ". 2 .", ". 9 ."},
         {{0, -11}},
         {-1, 8, 4, 16, 9}},
        {"a body with one block held up holds the rest",
         {". . .", ". . .", ". 8 8", ". 2 9", ". 9 9"},
         {{0, -11}},
         {-2, -2, 8, -1, 9}},
        {"line blocks never fall",
         {". . .", ". . .", "0 1 .", "8 2 .", ". 9 ."},
         {{0, -11}},
         {-2, -2, 1, -1, 9}},
        {"the window's bottom row has nothing under it",
         {". . .", ". . .", ". . .", ". . .", ". 9 ."},
         {},
         {-2, -2, -2, -2, 9}},
        {"a block on a line block stays",
         {". . .", ". . .", ". 8 .", ". 1 .", ". 2 ."},
         {{0, -12}},
         {-2, -2, 8, 1, -1}},
        // The 8 over the right hole is held by its body, the 4 on it by the 8 under it,
        // and the 4 over the left hole only through its link to that 4: two rounds.
        {"a hold passes up one column and across a link to the next",
         {". . 4 4 .", ". . 2 8 8", ". . 9 2 9", ". . 9 9 9", ". . 9 9 9"},
         {{0, -9}, {1, -10}},
         {4, -1, 9, 9, 9}},
    };
    for (const GravityCase& c : cases) {
        SCOPED_TRACE(c.name);
        BlockManager& field = BuildField(c.grid);
        for (auto [x, y] : c.holes)
            Break(x, y);
        field.UpdateLinkAll(false, 0);
        field.UpdateFromGravity();
        EXPECT_EQ(Column(field), c.columnAfterOneStep);
        Reset();
    }
}

TEST_F(GravityTest, ThePivotGlidesDownOverAQuarterSecond) {
    BlockManager& field = BuildField({". . .", ". 8 .", ". 2 .", ". 9 .", ". 9 ."});
    Break(0, -10);
    field.UpdateFromGravity();
    PuzzleBlock& fallen = At(0, -10);
    EXPECT_EQ(fallen.CenterPosition(), (engine::Vec3{0, -10, 0}));
    EXPECT_FLOAT_EQ(fallen.pivot->transform().Position().y, -9);
    Step(1, 0.1);
    const float midway = fallen.pivot->transform().Position().y;
    EXPECT_LT(midway, -9);
    EXPECT_GT(midway, -10);
    Step(1, 0.16);
    EXPECT_FLOAT_EQ(fallen.pivot->transform().Position().y, -10);
}

TEST_F(GravityTest, ABallOnSolidGroundBelowHoldsTheBlockUp) {
    // Block at (0, -10), hole at (0, -11), intact block at (0, -12).
    struct Case {
        engine::Vec3 ball;
        bool falls;
    } cases[] = {{{0.3f, -11.2f, 0}, false},  // about 0.36 from the cell below
                 {{0.5f, -10.6f, 0}, true}};  // about 0.64
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball.x);
        BlockManager& field =
            BuildField({". . .", ". . .", ". 8 .", ". 2 .", ". 9 ."}, {.withBall = true});
        Break(0, -11);
        ball_->transform().SetPosition(c.ball);
        field.UpdateFromGravity();
        EXPECT_EQ(At(0, -10).IsBreak(), c.falls);
        Reset();
    }
}

TEST_F(GravityTest, ABallFallingThroughTheHoleDoesNotHoldTheBlock) {
    BlockManager& field =
        BuildField({". . .", ". . .", ". 8 .", ". 2 .", ". 2 ."}, {.withBall = true});
    Break(0, -11);
    Break(0, -12);  // nothing intact two cells down: the ball is falling too
    ball_->transform().SetPosition({0, -11, 0});
    field.UpdateFromGravity();
    EXPECT_EQ(At(0, -11).Biome(), 8);
}

TEST_F(GravityTest, StepsRunEveryQuarterSecondExceptWhileABlockIsHeld) {
    BlockManager& field = BuildField({". 8 .", ". 2 .", ". 2 .", ". 2 .", ". 9 ."});
    Break(0, -9);
    Break(0, -10);
    Break(0, -11);
    field.OnSelectBlock(&At(0, -12));  // the player holds the bottom block
    Step(30, 0.05);
    EXPECT_EQ(At(0, -8).Biome(), 8);
    field.OnReleaseBlock(&At(0, -12));
    Step(4, 0.05);  // with the build's first frame: just under 0.25 s
    EXPECT_EQ(At(0, -8).Biome(), 8);
    Step(1, 0.05);
    EXPECT_EQ(At(0, -9).Biome(), 8);
    Step(30, 0.05);
    EXPECT_EQ(At(0, -11).Biome(), 8);
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
