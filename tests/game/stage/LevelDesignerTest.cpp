/*
 * Checks how GetLevelData turns a level number into playable settings. The number is split into a
 * pass over the table and a place within that pass; the place selects and blends two neighbouring
 * rows, and the pass number raises the difficulty values. Maps are chosen from the level number by
 * a separate cycle.
 */
#include "game/stage/LevelDesigner.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/game/stage/TableFixtures.h"

namespace {

using namespace stage_test;

// The row arguments are level, floors, height per floor, width, block types and seed; Grow takes
// initial value, increment and max.
LevelDesigner ThreeAnchors() {
    auto designer =
        Table({Row(0, 5, 10, 6, 3, 100), Row(10, 8, 12, 7, 5, 200), Row(20, 9, 14, 9, 6, 300)},
              {Map("a"), Map("b"), Map("c")});
    designer.loopDifficultyRate.firstBlockHardness = Grow(2, 0.5f, 3);
    designer.loopDifficultyRate.ceilingDropSpeed = Grow(2, 0.5f, 3);
    return designer;
}

TEST(LevelDesigner, BlendsTheRowsAroundTheLevelsPlaceInThePass) {
    const auto designer = ThreeAnchors();
    // The last row is level 20 and levels count from 0, so a pass has 21 levels.
    EXPECT_EQ(designer.LoopLength(), 21);
    struct Case {
        int level, loop, loopLevel, floors, types, seed;
        float width;
    } cases[] = {
        {5, 0, 5, 6, 4, 5, 6.5f},      // halfway from row 0 to row 10: the level is the seed
        {10, 0, 10, 8, 5, 200, 7.0f},  // exactly a row: its own seed, unblended
        {15, 0, 15, 8, 5, 15, 8.0f},   // 8.5 floors truncate to 8
        {20, 0, 20, 9, 6, 300, 9.0f},  // the last row blends with itself
        {21, 1, 0, 5, 3, 100, 6.0f},   // the next pass starts over at row 0
        {26, 1, 5, 6, 4, 5, 6.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Level 26 is place 5 of pass 1, so it blends like level 5 and its seed is 5, not 26. Its
        // floors are 6.5, truncated to 6.
        const auto result = designer.GetLevelData(c.level);
        EXPECT_EQ(result.loop, c.loop);
        EXPECT_EQ(result.loopLevel, c.loopLevel);
        EXPECT_EQ(result.levelData.floorsToGoal, c.floors);
        EXPECT_EQ(result.levelData.blockTypeCount, c.types);
        EXPECT_EQ(result.levelData.randomSeed, c.seed);
        EXPECT_FLOAT_EQ(result.levelData.stageWidth, c.width);
    }
    EXPECT_EQ(designer.GetLevelData(5).levelData.heightPerFloor, 11);
}

TEST(LevelDesigner, MapsCycleWithTheirOwnPeriod) {
    const auto designer = ThreeAnchors();
    // The map is the level modulo 3, the number of maps.
    const int cases[][2] = {{0, 0}, {4, 1}, {20, 2}, {21, 0}, {22, 1}};
    for (const auto& [level, map] : cases) {
        const auto result = designer.GetLevelData(level);
        EXPECT_EQ(result.mapIndex, map) << level;
        // The result points into the designer's own list, so the designer must outlive it.
        EXPECT_EQ(result.mapData, &designer.maps[static_cast<std::size_t>(map)]) << level;
    }
}

TEST(LevelDesigner, PassValuesGrowPerPassUpToTheirMax) {
    const auto designer = ThreeAnchors();
    const struct {
        int loop, hardness;
        float speed;
    } cases[] = {{0, 2, 2.0f}, {1, 2, 2.5f}, {2, 3, 3.0f}, {3, 3, 3.0f}};
    for (const auto& c : cases) {
        // Multiples of 21 are the first levels of the passes. Hardness in pass 1 is 2.5, truncated
        // to 2; pass 3 would reach 3.5 but is capped at 3.
        const auto result = designer.GetLevelData(c.loop * 21);
        EXPECT_EQ(result.firstBlockHardness, c.hardness) << c.loop;
        EXPECT_FLOAT_EQ(result.ceilingDropSpeed, c.speed) << c.loop;
    }
}

TEST(DifficultyParameter, NegativeIncrementFallsWithoutBound) {
    const auto shrinking = Grow(10, -4, 10);
    // 10 - 4 * 5 = -10; max limits only the upper side.
    EXPECT_FLOAT_EQ(shrinking.GetLoopValue(5), -10.0f);
    EXPECT_EQ(shrinking.GetLoopInt(5), -10);
    // Far passes leave the int range: the integer value holds at the limit.
    EXPECT_EQ(Grow(0, -1e30f, 0).GetLoopInt(1000), INT_MIN);
    // 1e33 stays below this max yet doesn't fit an int, and converting such a float directly is
    // undefined.
    EXPECT_EQ(Grow(0, 1e30f, 1e38f).GetLoopInt(1000), INT_MAX);
}

TEST(LevelDesigner, RowsOfEqualLevelAnchorOnTheFirst) {
    const auto designer = Table({Row(0, 1, 10, 5, 2, 1), Row(4, 2, 10, 5, 2, 2),
                                 Row(4, 9, 10, 5, 2, 3), Row(8, 4, 10, 5, 2, 4)},
                                {Map("a")});
    EXPECT_EQ(designer.GetLevelData(4).levelData.randomSeed, 2);
    EXPECT_EQ(designer.GetLevelData(4).levelData.floorsToGoal, 2);
    // Between the first row 4 and its next row (the second row 4): t = 0, no blend.
    EXPECT_EQ(designer.GetLevelData(6).levelData.floorsToGoal, 2);
    // The seed also stays the row's own; a real blend would have made it 6.
    EXPECT_EQ(designer.GetLevelData(6).levelData.randomSeed, 2);
}

TEST(LevelDesigner, NegativeLevelsPlayAsLevelZero) {
    const auto designer = ThreeAnchors();
    // The remainder of a negative number is negative in C++, so without special handling these
    // levels could index before the first row or map.
    for (int level : {-1, -4, -22, INT_MIN}) {
        const auto result = designer.GetLevelData(level);
        EXPECT_EQ(result.mapIndex, 0) << level;
        EXPECT_EQ(result.loop, 0) << level;
        EXPECT_EQ(result.loopLevel, 0) << level;
        EXPECT_EQ(result.levelData.randomSeed, 100) << level;
    }
    EXPECT_NO_THROW(designer.GetLevelData(INT_MAX));
}

}  // namespace
