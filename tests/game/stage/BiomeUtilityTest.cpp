/*
 * Checks how BiomeUtility turns a cell, floor, type count and height into an atlas index: -1 for
 * no block, 7 for gold, otherwise 8 times the block level plus a colour column. The utility keeps
 * its settings, seed, tutorial layout and debug flag in static state, so the fixture configures it
 * before each test and restores it afterwards. Many tests recompute the cell's hash with
 * RandomValue and derive the expected block from it, so they hold only while GetIndex draws from
 * that same hash.
 */
#include "game/stage/BiomeUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <set>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/blocks/BlockSettings.h"
#include "tests/game/stage/TableFixtures.h"

namespace {

using namespace stage_test;

// With every type at level 1, ordinary blocks start at index 8, so they can't be confused with
// gold at 7.
const std::vector<int> kAllLevelOne{1, 1, 1, 1, 1, 1, 1, 1};
// Each atlas column appears exactly once, so the number of distinct colours seen equals the number
// of list entries reached.
const std::vector<int> kColours{5, 3, 0, 7, 1, 6, 2, 4};

// Tests that need other tuning call Configure again, which replaces what SetUp installed. It also
// resets the seed and the layout, so a test must set its own seed or layout after that call.
class BiomeUtilityTest : public ::testing::Test {
  protected:
    void SetUp() override { Configure(0); }
    // A layout outlives the test that set it, and SetTutorial appends, so leftovers would shift
    // the entries of later tests.
    void TearDown() override {
        BiomeUtility::ResetTutorialSettings();
        BiomeUtility::SetSeed(BiomeUtility::kInitialSeed);
        BiomeUtility::IsAtlasDebug = false;
        engine::Resources::ClearCache();
    }

    // A generator set up as a level's setup would, with tuning of the test's choosing.
    static void Configure(int goldRate, int levelOffset = 0, int groundDepth = 2,
                          std::vector<int> levels = kAllLevelOne) {
        BlockSettings settings;
        settings.groundDepth = groundDepth;
        engine::Resources::Provide(BlockSettings::ScriptablePath, settings);
        LevelDesigner designer;
        designer.goldBonusIndexHeight = 6;
        designer.goldRateOffsetRate = 1.5f;
        engine::Resources::Provide(LevelDesigner::ScriptablePath, designer);
        BiomeUtility::Init(goldRate, 3, levels, kColours, levelOffset);
        BiomeUtility::SetSeed(BiomeUtility::kInitialSeed);
        BiomeUtility::ResetTutorialSettings();
    }
};

TEST_F(BiomeUtilityTest, RandomValueMatchesThePublishedFigures) {
    EXPECT_EQ(BiomeUtility::RandomValue(0, 0), 1925781940);
    EXPECT_EQ(BiomeUtility::RandomValue(0, -1), 1032627842);
    EXPECT_EQ(BiomeUtility::RandomValue(1, -5), 1281100875);
    EXPECT_EQ(BiomeUtility::RandomValue(-3, -10), 1698752082);
    // The seed is static too; the next test's SetUp puts the initial one back.
    BiomeUtility::SetSeed(0);
    EXPECT_EQ(BiomeUtility::RandomValue(0, 0), 0);
    // Products and shifts wrap around in 32 bits and never turn negative.
    EXPECT_GE(BiomeUtility::RandomValue(INT_MAX, INT_MIN), 0);
}

TEST_F(BiomeUtilityTest, SurfaceAndGroundRowsStayEmpty) {
    Configure(0, 0, 3);
    for (int y : {5, 0, -1, -2, -3})
        EXPECT_EQ(BiomeUtility::GetIndex({0, y}, 0, 4, -y), -1) << y;
    // With a ground depth of 3, row -4 is the first that can hold a block. At gold rate 0 and
    // level 1 its index is at least 8.
    EXPECT_GE(BiomeUtility::GetIndex({0, -4}, 0, 4, 4), 8);
}

TEST_F(BiomeUtilityTest, GoldChanceIsRaisedInTheTopRowsOfAFloor) {
    Configure(2);
    int bonusGold = 0;
    for (int y = -3; y > -60; --y)
        for (int x = -20; x <= 20; ++x) {
            const int r = BiomeUtility::RandomValue(x, y) % 100;
            // Rate 2 times 1.5 in bonus rows: gold when r is 0, 1 or 2; else 0 or 1.
            EXPECT_EQ(BiomeUtility::GetIndex({x, y}, 0, 4, 5) == 7, r < 3) << x << ", " << y;
            // Height 6 equals goldBonusIndexHeight and already gets the plain rate, while height 5
            // still gets the bonus.
            EXPECT_EQ(BiomeUtility::GetIndex({x, y}, 0, 4, 6) == 7, r < 2) << x << ", " << y;
            // Remainder 2 is the only one for which the two expectations differ, so without such a
            // cell the bonus would go untested.
            bonusGold += r == 2;
        }
    EXPECT_GT(bonusGold, 0);  // the sample does reach the bonus-only case
}

TEST_F(BiomeUtilityTest, OneMoreBlockTypeEveryFloorUpToTheAtlasWidth) {
    struct Case {
        int floor, types;
        std::size_t choices;
    } cases[] = {{0, 4, 4}, {2, 4, 6}, {4, 4, 8}, {9, 4, 8}, {0, 1, 1}};
    // The number of choices is min(types + floor, 8): 4 types on floor 2 give 6, and on floor 9
    // the sum of 13 is cut to 8.
    for (const auto& c : cases) {
        std::set<int> colours;
        for (int y = -3; y > -80; --y)
            for (int x = -10; x <= 10; ++x) {
                const int biome = BiomeUtility::GetIndex({x, y}, c.floor, c.types, 8);
                // Gold is 7, whereas an ordinary block of colour 7 at level 1 is 15, so this skips
                // no ordinary block.
                if (biome == 7)
                    continue;
                const int r = BiomeUtility::RandomValue(x, y);
                // The hash picks a position in kColours, not a colour: with 4 choices, remainder 0
                // means colour 5.
                const auto k = static_cast<std::size_t>(r % static_cast<int>(c.choices));
                ASSERT_EQ(biome % 8, kColours[k]) << x << ", " << y;
                colours.insert(biome % 8);
            }
        EXPECT_EQ(colours.size(), c.choices) << "floor " << c.floor;
    }
}

TEST_F(BiomeUtilityTest, BlockLevelGrowsWithTheFloorAndTheLevelOffset) {
    // The arguments after the gold rate are a level offset of 2, a ground depth of 2 and starting
    // levels in which only type 2 differs. On floor 3, type 1 gets 1 + 3 + 2 = 6, and type 0 gets
    // 1 + 3 = 4.
    Configure(0, 2, 2, {1, 1, 3, 1, 1, 1, 1, 1});
    struct Case {
        int floor;
        int rowOfType[3];  // atlas row of types 0, 1 and 2
    } cases[] = {
        {0, {1, 3, 5}},  // type 0 skips the offset; type 2 starts at level 3
        {3, {4, 6, 7}},  // 3 + 3 + 2 - 1 = 7 is clamped to 6, plus 1
        {9, {7, 7, 7}},  // 9 is clamped too
    };
    for (const auto& c : cases)
        for (int y = -3; y > -40; --y) {
            const int biome = BiomeUtility::GetIndex({1, y}, c.floor, 3, 8);
            // Later floors bring in types beyond the three in the table; those are drawn but not
            // compared.
            const int k = BiomeUtility::RandomValue(1, y) % std::min(c.floor + 3, 8);
            if (k < 3) {
                EXPECT_EQ(biome / 8, c.rowOfType[k]) << "floor " << c.floor << " type " << k;
            }
        }
}

TEST_F(BiomeUtilityTest, ListsShorterThanTheTypesInPlayGiveNoBlock) {
    // Only the level list is short; kColours still has eight entries. Floor 9 with 4 types allows
    // 8 choices, so positions 2 to 7 have a colour but no level and must give a negative index.
    Configure(0, 0, 2, {1, 1});
    for (int y = -3; y > -40; --y) {
        const int k = BiomeUtility::RandomValue(0, y) % 8;
        EXPECT_EQ(BiomeUtility::GetIndex({0, y}, 9, 4, 8) < 0, k >= 2) << y;
    }
}

TEST_F(BiomeUtilityTest, TutorialLayoutOverridesTheCellsItCovers) {
    // The layout is 7 columns wide, and its entry is (x + 3) + 7 * (-4 - y). Cell (3, -5) becomes
    // column 6 of row 1, which is entry 13.
    BiomeUtility::SetTutorial("8\t9\t10\t11\t12\t13\t14\n15\t16\t17\t18\t19\t20\t21", 7, 3, -4);
    ASSERT_EQ(BiomeUtility::TutorialBlocks().size(), 14u);
    EXPECT_EQ(BiomeUtility::GetIndex({-3, -4}, 0, 4, 4), 8);  // entry 0
    EXPECT_EQ(BiomeUtility::GetIndex({3, -5}, 0, 4, 5), 21);  // entry 13
    EXPECT_EQ(BiomeUtility::GetIndex({4, -4}, 0, 4, 4), 15);  // column 7 spills to row 1
    // Outside: the hash of the shifted cell (3, 2), no gold roll, no growth per floor.
    int rand = 0;
    EXPECT_FALSE(BiomeUtility::TutorialValue(0, -6, rand));
    EXPECT_EQ(rand, BiomeUtility::RandomValue(3, 2));
    // Floor 5 would normally allow 8 choices, but outside the layout the count stays at 4. The
    // block level still grows with the floor, to 1 + 5 = 6.
    const int k = rand % 4;
    EXPECT_EQ(BiomeUtility::GetIndex({0, -6}, 5, 4, 6), kColours[k] + 8 * (5 + 1));
    // The ground rows stay empty even under a layout.
    EXPECT_EQ(BiomeUtility::GetIndex({-3, -2}, 0, 4, 2), -1);
}

TEST_F(BiomeUtilityTest, TutorialTextAppendsAndKeepsSettingsOfAnEmptyText) {
    // Surrounding spaces, a plus sign and a CRLF line end are all accepted.
    BiomeUtility::SetTutorial(" 8\t+9\r\n-1\t63 ", 2, 1, -3);
    EXPECT_EQ(BiomeUtility::TutorialBlocks(), (std::vector<int>{8, 9, -1, 63}));
    BiomeUtility::SetTutorial("", 2, 0, -3);  // offsets change, layout stays
    EXPECT_EQ(BiomeUtility::TutorialBlocks().size(), 4u);
    // The new x offset of 0 makes this column 0, entry 8; under the earlier offset of 1 it would
    // be column 1, entry 9.
    EXPECT_EQ(BiomeUtility::GetIndex({0, -3}, 0, 4, 3), 8);
    BiomeUtility::SetTutorial("10\t11", 2, 0, -3);
    EXPECT_EQ(BiomeUtility::TutorialBlocks().size(), 6u);
    BiomeUtility::ResetTutorialSettings();
    EXPECT_TRUE(BiomeUtility::TutorialBlocks().empty());
}

// An entirely empty text is accepted, but an empty piece within a text is an error, including the
// one after a trailing newline.
TEST_F(BiomeUtilityTest, BadTutorialPieceStopsWithTheNumbersBeforeIt) {
    const struct {
        const char* text;
        std::size_t kept;
        const char* message;
    } cases[] = {
        {"8\t9\n", 2, "tutorial layout line 2, cell 1: \"\" is not an integer"},
        {"8\t\t9", 1, "tutorial layout line 1, cell 2: \"\" is not an integer"},
        {"8\tx", 1, "tutorial layout line 1, cell 2: \"x\" is not an integer"},
        {"8\t9999999999", 1, "tutorial layout line 1, cell 2: \"9999999999\" is not an integer"},
        {"+-8", 0, "tutorial layout line 1, cell 1: \"+-8\" is not an integer"},
    };
    for (const auto& c : cases) {
        // Without this, numbers kept from the previous case would be counted in this one.
        BiomeUtility::ResetTutorialSettings();
        try {
            BiomeUtility::SetTutorial(c.text, 2, 0, -3);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const TutorialLayoutError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // The exception doesn't roll back: numbers parsed before the bad piece remain stored.
        EXPECT_EQ(BiomeUtility::TutorialBlocks().size(), c.kept) << c.text;
    }
}

TEST_F(BiomeUtilityTest, AtlasDebugTilesAllSixtyFourEntries) {
    const int cases[][3] = {
        {0, 0, 4}, {4, -1, 8 + 0}, {3, -7, 56 + 7}, {-101, -9, -1 + 8}, {-100, 8, 0}};
    // The expected values follow (x + 4) % 8 + 8 * (-y % 8). The remainder keeps its sign: x =
    // -101 gives -97 % 8 = -1, so with row 1 the index is 7.
    for (const auto& [x, y, index] : cases)
        EXPECT_EQ(BiomeUtility::GetIndexDebug({x, y}), index) << x << ", " << y;
    BiomeUtility::IsAtlasDebug = true;
    EXPECT_EQ(BiomeUtility::GetIndex({0, 0}, 0, 4, 0), 4);  // even on the surface
}

}  // namespace
