/*
 * Checks how a stage's rows divide into floors of block rows and empty bands, with one goal cell
 * in column 0 of the last floor. Depth is counted downwards from row 0 and split into a floor
 * number and a height within it, from which a cell's role follows.
 */
#include "game/stage/FloorLayout.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace Scripts::BlockSystem;

TEST(FloorLayout, CutsRowsIntoBlockRowsBandsAndTheGoal) {
    // H = 15: rows 0 to 10 of a floor hold blocks, 11 to 14 are the band.
    const FloorLayout layout{10, 3, 2, 3};
    // The height is 10 + 2 + 3. The goal lies two full floors down plus 10 + 2 rows: 30 + 12 = 42.
    EXPECT_EQ(layout.FloorHeight(), 15);
    EXPECT_EQ(layout.GoalRow(), -42);
    EXPECT_FLOAT_EQ(layout.MaxDepth(), -42.0f);

    struct Case {
        GridPos cell;
        CellRole role;
    } cases[] = {
        {{2, -10}, CellRole::Blocks}, {{2, -11}, CellRole::Empty}, {{2, -14}, CellRole::Empty},
        {{2, -15}, CellRole::Blocks}, {{0, -12}, CellRole::Empty},  // goal column, floor 0
        {{0, -27}, CellRole::Empty},  {{0, -42}, CellRole::Goal},  {{1, -42}, CellRole::Empty},
        {{0, -40}, CellRole::Blocks}, {{0, -44}, CellRole::Empty}, {{0, -45}, CellRole::Beyond},
        {{3, -90}, CellRole::Beyond},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.RoleOf(c.cell), c.role) << c.cell.x << ", " << c.cell.y;

    // 42 = 2 * 15 + 12.
    EXPECT_EQ(layout.Locate(-42).floor, 2);
    EXPECT_EQ(layout.Locate(-42).heightInLayer, 12);
}

TEST(FloorLayout, WithoutAnUpperBandTheGoalTakesALastBlockRowCell) {
    // The goal sits at 12 + 10 = 22, height 10 of the last floor, which is still a block row.
    const FloorLayout layout{10, 2, 0, 2};  // H = 12
    EXPECT_EQ(layout.GoalRow(), -22);
    EXPECT_EQ(layout.RoleOf({0, -22}), CellRole::Goal);
    EXPECT_EQ(layout.RoleOf({1, -22}), CellRole::Blocks);
    EXPECT_EQ(layout.RoleOf({0, -10}), CellRole::Empty);  // same place, earlier floor
    EXPECT_EQ(layout.RoleOf({1, -10}), CellRole::Blocks);
}

TEST(FloorLayout, RowsAboveTheSurfaceNeverMirrorTheGoal) {
    // One short floor: the goal row -7 lies within reach of a window around the surface.
    const FloorLayout layout{5, 1, 2, 3};
    ASSERT_EQ(layout.GoalRow(), -7);
    EXPECT_EQ(layout.RoleOf({0, -7}), CellRole::Goal);
    // Row 7 has the same distance from the surface as the goal, so the sign must be checked first.
    for (int y : {7, 3, 1})
        EXPECT_EQ(layout.RoleOf({0, y}), CellRole::Empty) << y;
    EXPECT_EQ(layout.RoleOf({0, INT_MAX}), CellRole::Empty);
}

TEST(FloorLayout, DegenerateValuesNeverDivideByZero) {
    const FloorLayout layout{-5, 2, 0, 0};
    EXPECT_EQ(layout.FloorHeight(), 1);
    EXPECT_EQ(layout.RoleOf({1, -1}), CellRole::Empty);
    // INT_MIN can't be negated within int, so the depth needs care here.
    EXPECT_EQ(layout.RoleOf({1, INT_MIN}), CellRole::Beyond);
}

TEST(ColumnRange, EvenWidthsPutTheExtraColumnRight) {
    struct Case {
        int width, rangeL, rangeR;
    } cases[] = {{7, 3, 3}, {8, 3, 4}, {1, 0, 0}, {2, 0, 1}};
    for (const auto& c : cases) {
        // The centre column belongs to neither side: width 8 is 3 + 1 + 4.
        const auto range = ColumnRange::FromWidth(c.width);
        EXPECT_EQ(range.rangeL, c.rangeL) << c.width;
        EXPECT_EQ(range.rangeR, c.rangeR) << c.width;
    }
}

}  // namespace
