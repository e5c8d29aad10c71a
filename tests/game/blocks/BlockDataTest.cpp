#include <gtest/gtest.h>

#include <climits>

#include "game/blocks/BlockData.h"
#include "game/blocks/BlockHardness.h"
#include "game/blocks/BlockService.h"
#include "game/blocks/BlockSettings.h"

namespace {

using namespace Scripts::BlockSystem;

struct KindCase {
    int biome;
    bool move, ball, tap, gravity, link, linkHorizontal, gem;
};

TEST(BlockData, FlagsFollowTheBlockKind) {
    const KindCase cases[] = {
        // biome move  ball   tap    grav   link   horiz  gem
        {0, false, true, false, false, false, true, false},   // line block
        {1, false, true, false, false, false, true, false},   // line block
        {2, true, true, false, true, false, false, false},    // plain
        {3, false, false, false, true, false, false, false},  // solid: no hit ever lands
        {4, true, true, true, true, false, false, false},     // tap
        {6, true, true, true, true, false, false, false},     // tap
        {7, true, true, false, true, true, false, false},     // gold
        {8, true, true, false, true, true, false, true},      // coloured, level 1
        {63, true, true, false, true, true, false, true},     // coloured, level 7
    };
    for (const auto& c : cases) {
        const BlockData data = MakeBlockRecord(c.biome, 5);
        SCOPED_TRACE(c.biome);
        EXPECT_EQ(data.biome, c.biome);
        EXPECT_EQ(data.hp, 5);
        EXPECT_EQ(data.maxHp, 5);
        EXPECT_EQ(data.canSwipeMove, c.move);
        EXPECT_EQ(data.canSwitchMove, c.move);
        EXPECT_EQ(data.canTakeDamageFromBall, c.ball);
        EXPECT_EQ(data.canTakeDamageFromTap, c.tap);
        EXPECT_EQ(data.useGravity, c.gravity);
        EXPECT_EQ(data.isDamageLink, c.link);
        EXPECT_EQ(data.isDamageLinkHorizontal, c.linkHorizontal);
        EXPECT_EQ(data.isDropGem, c.gem);
    }
    EXPECT_EQ(MakeBlockRecord(7, 1).Level(), 0);
    EXPECT_EQ(MakeBlockRecord(63, 1).Level(), 7);
}

TEST(BlockHardness, HitPointsByBlockLevel) {
    const std::vector<int> table{2, 3, 4, 5, 6, 7, 8};
    struct Case {
        int biome, firstHardness, base, hp;
    } cases[] = {
        {7, 1, 2, 1},                    // special kinds: one hit
        {3, 1, 2, 1},    {8, 1, 2, 3},   // level 1: table entry plus the first-block hardness
        {15, 1, 2, 3},   {16, 1, 2, 9},  // level 2: 3 squared
        {56, 1, 2, 64},                  // level 7: 8 squared
        {63, 1, 3, 512},                 // 8 cubed
        {8, -5, 2, -3},                  // a negative result stays: the block spawns broken
        {16, 0, 0, 1},                   // anything to the power 0
        {16, 0, -1, 0},                  // 1/3 truncates to nothing
        {64, 0, 2, 64},                  // past the table: its last entry
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockHitPoints(c.biome, table, c.firstHardness, c.base), c.hp)
            << "biome " << c.biome << " base " << c.base;
}

TEST(BlockHardness, PowersBeyondThirtyTwoBitsGiveTheLargestInt) {
    EXPECT_EQ(PowerHitPoints(8, 10), 1073741824);  // 2^30 fits
    EXPECT_EQ(PowerHitPoints(8, 11), INT_MAX);     // 2^33 does not
    EXPECT_EQ(PowerHitPoints(46341, 2), INT_MAX);  // just past 2^31
    EXPECT_EQ(PowerHitPoints(1000, 1000), INT_MAX);
    EXPECT_EQ(PowerHitPoints(0, -2), INT_MAX);  // 1/0: the float power is +infinity
    // Above 2^24 a float keeps only 24 bits: 16777217 becomes 16777216.
    EXPECT_EQ(PowerHitPoints(16777217, 1), 16777216);
    EXPECT_EQ(BlockHitPoints(8, {INT_MAX}, INT_MAX, 2), INT_MAX);
}

// A pass's hardness exponent may be any int: powers of 0 and 1 used to multiply it out,
// some two billion steps a cell, so a stage of such blocks never finished.
TEST(BlockHardness, PowersOfZeroAndOneAnswerAtOnceForAnyExponent) {
    const struct {
        int base, exponent, hp;
    } cases[] = {{1, INT_MAX, 1}, {-1, INT_MAX, -1}, {-1, INT_MAX - 1, 1},
                 {0, INT_MAX, 0}, {0, 0, 1},         {1, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PowerHitPoints(c.base, c.exponent), c.hp) << c.base << "^" << c.exponent;
}

BlockSettings SettingsWith(std::vector<int> blockHPs) {
    BlockSettings settings;
    settings.blockHPs = std::move(blockHPs);
    return settings;
}

TEST(BlockService, KeepsTheFirstRecordMadeForACell) {
    BlockService service(1, 2, SettingsWith({2, 3, 4, 5, 6, 7, 8}));
    const auto first = service.GetOrCreate({0, -5}, 9);
    const auto again = service.GetOrCreate({0, -5}, 20);
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->biome, 9);
    EXPECT_EQ(again->hp, 3);

    first->hp = 1;  // damage taken while spawned comes back with the cell
    EXPECT_EQ(service.GetOrCreate({0, -5}, 9)->hp, 1);
    EXPECT_NE(service.GetOrCreate({1, -5}, 9), first);
    EXPECT_EQ(service.Count(), 2u);
}

TEST(BlockService, GoalRecordIsAOneHitUnmovableGoldBlock) {
    BlockService service(0, 2, SettingsWith({3}));
    const auto goal = service.GetBossBlockData({0, -42}, true, 2);
    EXPECT_EQ(goal->biome, 7);
    EXPECT_EQ(goal->hp, 1);
    EXPECT_EQ(goal->maxHp, 1);
    EXPECT_TRUE(goal->canTakeDamageFromBall);
    EXPECT_TRUE(goal->canTakeDamageFromTap);
    EXPECT_FALSE(goal->useGravity || goal->canSwipeMove || goal->canSwitchMove ||
                 goal->isDamageLink || goal->isDamageLinkHorizontal || goal->isDropGem);
    EXPECT_EQ(service.GetBossBlockData({0, -42}, false, 0), goal);
    // A cell that already has an ordinary record keeps it.
    const auto block = service.GetOrCreate({0, -10}, 8);
    EXPECT_EQ(service.GetBossBlockData({0, -10}, true, 0), block);
}

}  // namespace
