/*
 * Checks how ComputeLevelParameters turns a level number, a small level table and a hit point
 * table into the numbers a stage is built from. The helpers build both tables in code, so the
 * expected values can be worked out by hand. In the cases here even levels play on map "plain" and
 * odd levels on "wide", so the parity of a level number decides which map offset, gold rate and
 * ceiling damage apply.
 */
#include "game/stage/LevelParameters.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/blocks/BlockService.h"
#include "game/blocks/BlockSettings.h"
#include "tests/game/stage/TableFixtures.h"

namespace {

using namespace stage_test;
using Scripts::BlockSystem::BlockService;

BlockSettings HitPointTable(int firstEntry) {
    BlockSettings settings;
    settings.blockHPs = {firstEntry, 3, 4, 5, 6, 7, 8};
    return settings;
}

// Ten levels a pass; two maps, the second with a wider field and a harder ceiling.
LevelDesigner TwoMaps(int types = 4, float width = 6.9f) {
    auto designer = Table({Row(0, 3, 10, width, types, 77), Row(9, 3, 10, width, types, 99)},
                          {Map("plain", 1, 0, 10), Map("wide", 2, 1, 3)});
    // An increment of 0 holds the hardness at 10 and the extra height at 2, so these two stay the
    // same whatever pass a level falls in.
    designer.loopDifficultyRate.firstBlockHardness = Grow(10, 0, 10);
    designer.loopDifficultyRate.heightPerFloor = Grow(2, 0, 2);
    return designer;
}

TEST(LevelParameters, FewerThanFourTypesSoftenTheFirstBlocks) {
    const int cases[][2] = {{6, 0}, {4, 0}, {3, 3}, {2, 6}, {1, 6}, {0, 6}, {-5, 6}};
    for (const auto& [types, cut] : cases)
        EXPECT_EQ(FewTypesHardnessCut(types), cut) << types;
    const auto settings = HitPointTable(2);
    // Level 2 plays on the map with offset 0, so the type count stays 3 and the cut of 3 leaves 10
    // - 3 = 7. With 5 types nothing is cut.
    EXPECT_EQ(ComputeLevelParameters(2, TwoMaps(3), settings).firstBlockHardness, 7);
    EXPECT_EQ(ComputeLevelParameters(2, TwoMaps(5), settings).firstBlockHardness, 10);
}

TEST(LevelParameters, FirstLevelBlocksTakeThreeHitsWhateverTheTable) {
    for (int firstEntry : {1, 3, 12}) {
        const auto settings = HitPointTable(firstEntry);
        // Level 0 takes 3 minus the first table entry as its hardness: entries 1, 3 and 12 give 2,
        // 0 and -9, and adding the entry back gives 3. The cut of 6 for two types must not apply
        // here.
        const auto parameters = ComputeLevelParameters(0, TwoMaps(2), settings);
        BlockService service(parameters.firstBlockHardness, parameters.blockBaseHardness, settings);
        EXPECT_EQ(service.GetOrCreate({0, -3}, 9)->hp, 3) << firstEntry;
    }
}

TEST(LevelParameters, TheCeilingHurtsFromTheFourthLevelOn) {
    const auto designer = TwoMaps();
    const auto settings = HitPointTable(3);
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 1}, {11, 2}};
    for (const auto& [level, damage] : cases)
        EXPECT_EQ(ComputeLevelParameters(level, designer, settings).ceilingDamage, damage) << level;
    EXPECT_EQ(designer.maps[1].ceilingDamage, 2);  // the table keeps its own value
}

TEST(LevelParameters, WidthColumnsAndGoldRateFollowTheMapOffset) {
    const auto settings = HitPointTable(3);
    struct Case {
        int level;
        float stageWidth;
        int width, rangeL, rangeR, types, gold, tutorialX;
    } cases[] = {
        {0, 6.9f, 6, 2, 3, 4, 1, 3},  // 10 / 6 truncates to 1
        {1, 6.9f, 7, 3, 3, 5, 1, 3},  // map offset 1; 3 / 7 is raised from 0 to 1
        {2, 7.9f, 7, 3, 3, 4, 1, 3},   {3, 7.9f, 8, 3, 4, 5, 1, 4}, {0, 2.5f, 2, 0, 1, 4, 5, 1},
        {0, 0.5f, 0, 0, -1, 4, 10, 0},  // no width: the rate is divided by 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto p = ComputeLevelParameters(c.level, TwoMaps(4, c.stageWidth), settings);
        // The centre column counts once, so rangeL + 1 + rangeR is the width. An even width has
        // its spare column on the right: 8 splits into 3, the centre and 4.
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.columns.rangeL, c.rangeL);
        EXPECT_EQ(p.columns.rangeR, c.rangeR);
        EXPECT_EQ(p.maxSelectableBlocks, c.types);
        EXPECT_EQ(p.goldEmitRate, c.gold);
        EXPECT_EQ(p.tutorialXOffset, c.tutorialX);
    }
}

TEST(LevelParameters, FloorsComeFromTheRowThePassAndTheScene) {
    const auto p = ComputeLevelParameters(5, TwoMaps(), HitPointTable(3), {7, 2, 3});
    EXPECT_EQ(p.floors.layerRange, 12);  // 10 rows per floor plus 2 from the pass
    EXPECT_EQ(p.floors.goalLayer, 3);
    // A floor is 12 rows plus the empty 2 and 3, so 17. The goal lies two whole floors down, then
    // 12 rows and 2 empty ones further: row -48.
    EXPECT_EQ(p.floors.GoalRow(), -(2 * 17 + 12 + 2));
    EXPECT_EQ(p.seed, 5);
    EXPECT_EQ(p.bonusGoldCount, 3);
    EXPECT_EQ(p.lifePoints, 3);

    auto shrinking = TwoMaps();
    // 10 - 50 would be -40 rows; the range stops at 0 instead.
    shrinking.loopDifficultyRate.heightPerFloor = Grow(-50, 0, 0);
    EXPECT_EQ(ComputeLevelParameters(5, shrinking, HitPointTable(3)).floors.layerRange, 0);
}

TEST(LevelParameters, NegativeStoredLevelPlaysLevelZeroWithAWarning) {
    engine::LogCapture log;
    const auto p = ComputeLevelParameters(-7, TwoMaps(), HitPointTable(3));
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.mapIndex, 0);
    EXPECT_EQ(p.seed, 77);
    EXPECT_EQ(p.firstBlockHardness, 0);  // level 0's rule: 3 - blockHPs[0]
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "CurrentLevel -7 is negative"));
}

}  // namespace
