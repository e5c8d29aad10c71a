/*
 * Runs the stage command in-process, captures what it prints and checks it at three levels: the
 * exit code and messages, the shape of the JSON, and the cells themselves, recomputed from the
 * game's own rules. The later tests use the same JSON to check the balance of the level table,
 * such as growth from pass to pass and layouts that differ. The settings, the tables and the cell
 * hash are state shared by the whole process, so a check that uses the hash has to follow the run
 * of its own level.
 */
#include "app/StageCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/blocks/BlockHardness.h"
#include "game/blocks/BlockSettings.h"
#include "game/stage/BiomeUtility.h"
#include "game/stage/LevelDesigner.h"
#include "tests/game/blocks/ColourVision.h"

namespace {

using json = nlohmann::ordered_json;
using Scripts::LevelSystem::BiomeUtility;
using Scripts::LevelSystem::LevelDesigner;

struct Run {
    int code;
    std::string out;
    std::string err;
};

Run Stage(const std::vector<std::string>& args) {
    // Capturing both streams apart lets a test show that an error leaves the standard output
    // empty, which matters to a caller that pipes the JSON on.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = RunStageCommand(args);
    std::string out = testing::internal::GetCapturedStdout();
    return {code, std::move(out), testing::internal::GetCapturedStderr()};
}

json StageJson(int level) {
    const auto run = Stage({"--level", std::to_string(level)});
    // A failed expectation does not return, so a failing run first reports its error text here;
    // parsing output that is not JSON then throws and ends the test.
    EXPECT_EQ(run.code, 0) << run.err;
    return json::parse(run.out);
}

// Levels from the first few to 10000, close together at the start and then far apart, so that both
// early special cases and late passes are covered without running each level.
const int kSpread[] = {0, 1, 2, 3, 4, 7, 12, 29, 30, 31, 64, 100, 997, 2500, 5000, 10000};

TEST(StageCommand, BadArgumentsPrintTheUsageAndExitWithTwo) {
    // Each error text is searched for as a part of the message, so a case may give just its
    // beginning. Exit code 2 marks a wrong command line; "3x" shows that trailing characters are
    // refused, and 99999999999 that a number too large for an int is not cut down to fit.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "--level is missing"},
        {{"--level"}, "--level needs a level number"},
        {{"--level", "x"}, "--level \"x\" is not a level from 0 to 2147483647"},
        {{"--level", "-1"}, "--level \"-1\" is not a level"},
        {{"--level", "3x"}, "--level \"3x\" is not a level"},
        {{"--level", "99999999999"}, "--level \"99999999999\" is not a level"},
        {{"--text"}, "--level is missing"},
        {{"--level", "3", "--bogus"}, "unknown option \"--bogus\""},
        {{"--level", "1", "--level", "2"}, "--level is given twice"},
    };
    for (const auto& c : cases) {
        const auto run = Stage(c.args);
        EXPECT_EQ(run.code, 2) << testing::PrintToString(c.args);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(std::string("deepdrop stage: ") + c.error), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("usage: deepdrop stage --level N"), std::string::npos);
    }
}

TEST(StageCommand, PrintsTheSameStageOnEveryRun) {
    for (int level : kSpread) {
        const auto first = Stage({"--level", std::to_string(level)});
        engine::Resources::ClearCache();  // a fresh process reads the assets again
        const auto second = Stage({"--level", std::to_string(level)});
        EXPECT_EQ(first.out, second.out) << level;
        EXPECT_EQ(first.code, 0) << first.err;
    }
}

TEST(StageCommand, StageHasOneRowPerDepthAndTheGoalAtTheBottom) {
    // The order counts as well as the names: the JSON type of these tests keeps keys as they were
    // printed, so a moved, added or dropped key fails the comparison.
    const std::vector<std::string> keys = {"level",
                                           "loop",
                                           "loopLevel",
                                           "mapIndex",
                                           "width",
                                           "rangeL",
                                           "rangeR",
                                           "layerRange",
                                           "goalLayer",
                                           "maxSelectableBlocks",
                                           "firstBlockHardness",
                                           "blockBaseHardness",
                                           "firstBlockLevelOffset",
                                           "ceilingDropSpeed",
                                           "ceilingDamage",
                                           "addHeightPerFloor",
                                           "seed",
                                           "goldEmitRate",
                                           "emptyRangeUp",
                                           "emptyRangeDown",
                                           "maxDepth",
                                           "goal",
                                           "rows"};
    for (int level : kSpread) {
        SCOPED_TRACE(level);
        const json stage = StageJson(level);
        std::vector<std::string> seen;
        for (const auto& item : stage.items())
            seen.push_back(item.key());
        EXPECT_EQ(seen, keys);

        const int width = stage["width"];
        const int rangeL = stage["rangeL"];
        const int maxDepth = stage["maxDepth"];
        // The centre column x = 0 belongs to neither range, hence the 1.
        EXPECT_EQ(stage["rangeL"].get<int>() + stage["rangeR"].get<int>() + 1, width);
        EXPECT_EQ(stage["goal"], (json{{"x", 0}, {"y", maxDepth}}));
        // Rows run from y = 0 down to maxDepth, both included: a maxDepth of -48 means 49 rows. A
        // wrong count stops the test here, before the cells are read.
        ASSERT_EQ(stage["rows"].size(), static_cast<std::size_t>(1 - maxDepth));
        int y = 0;
        int goals = 0;
        for (const auto& row : stage["rows"]) {
            // The expected y steps down by one after each comparison, so a skipped, repeated or
            // reordered row is found. The size checks below guard the indexing by column.
            ASSERT_EQ(row["y"], y--);
            ASSERT_EQ(row["biomes"].size(), static_cast<std::size_t>(width));
            ASSERT_EQ(row["hp"].size(), static_cast<std::size_t>(width));
            for (int i = 0; i < width; ++i) {
                const int biome = row["biomes"][i];
                const int hp = row["hp"][i];
                // An empty cell has biome -1 and 0 hit points, and neither may appear without the
                // other.
                EXPECT_EQ(hp == 0, biome == -1) << "row " << row["y"] << " column " << i - rangeL;
                EXPECT_GE(hp, 0);
                EXPECT_LT(biome, 64);
            }
            // Index rangeL is column x = 0. The goal is told from gold, which shares biome 7, by
            // its place in the last row.
            goals += row["y"] == maxDepth && row["biomes"][rangeL] == 7 && row["hp"][rangeL] == 1;
        }
        EXPECT_EQ(goals, 1);
    }
}

// Recomputes from the rules what the stage shows: empty ground rows and bands, gold where
// the cell's hash rolls under the gold rate, the block level's hit points.
void ExpectStageFollowsTheRules(const json& stage) {
    const auto& settings = BlockSettings::Instance();
    const auto& designer = LevelDesigner::Instance();
    const int layerRange = stage["layerRange"];
    const int up = stage["emptyRangeUp"];
    const int floorHeight = layerRange + up + stage["emptyRangeDown"].get<int>();
    const int rangeL = stage["rangeL"];
    const int goalRow = stage["maxDepth"];
    const int goldRate = stage["goldEmitRate"];
    for (const auto& row : stage["rows"]) {
        const int y = row["y"];
        // y is 0 or negative, so h counts rows down from the top of the floor. With 12 layer rows
        // and empty ranges of 2 and 3 a floor is 17 high, and y = -20 gives h = 3.
        const int h = -y % floorHeight;
        for (int i = 0; i < static_cast<int>(row["biomes"].size()); ++i) {
            const int x = i - rangeL;
            const int biome = row["biomes"][i];
            const int hp = row["hp"][i];
            SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
            // The goal sits at a depth the next rule calls empty, so it has to be handled first.
            if (x == 0 && y == goalRow) {
                EXPECT_EQ(biome, 7);
                continue;
            }
            // Rows 0 to layerRange of a floor hold blocks and the rest of it is empty. The extra
            // test for x = 0 makes a difference when up is 0: then that row still counts as a
            // block row, but its centre cell stays empty.
            if (y >= -settings.GroundDepth() || h > layerRange ||
                (x == 0 && h == layerRange + up)) {
                EXPECT_EQ(biome, -1);
                continue;
            }
            const float scale =
                h < designer.GoldBonusIndexHeight() ? designer.GoldRateOffsetRate() : 1.0f;
            // The roll is compared with "greater than", so a rate of 5 at scale 1 makes gold of
            // rolls 0 to 4. RandomValue takes just the cell and gets the seed from the last stage
            // generated, so the stage passed in must be that one.
            const bool gold = scale * static_cast<float>(goldRate) >
                              static_cast<float>(BiomeUtility::RandomValue(x, y) % 100);
            EXPECT_EQ(biome == 7, gold);
            EXPECT_EQ(hp, Scripts::BlockSystem::BlockHitPoints(biome, settings.blockHPs,
                                                               stage["firstBlockHardness"],
                                                               stage["blockBaseHardness"]));
            EXPECT_GE(hp, 1);  // the shipped table never spawns broken blocks
        }
    }
}

TEST(StageCommand, CellsFollowTheFloorGoldAndHardnessRules) {
    for (int level : {0, 3, 30, 997}) {
        SCOPED_TRACE(level);
        ExpectStageFollowsTheRules(StageJson(level));  // leaves the generator on this level
    }
}

TEST(StageCommand, TextModeShowsTheSameStageAsAGrid) {
    const auto run = Stage({"--level", "3", "--text"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("level: 3\n"), std::string::npos);
    // The first and last match are also equal when there is none, so the next check is needed to
    // rule that out.
    EXPECT_EQ(run.out.find("GG"), run.out.rfind("GG"));  // exactly one goal
    EXPECT_NE(run.out.find("GG"), std::string::npos);
    const json stage = StageJson(3);
    const auto lines = std::count(run.out.begin(), run.out.end(), '\n');
    // The text has one line per row and one for each key other than "rows", which is the 1 taken
    // off.
    EXPECT_EQ(static_cast<std::size_t>(lines), stage["rows"].size() + stage.size() - 1);
}

TEST(ShippedLevelTable, EasesPlayersInAndKeepsGrowing) {
    const json first = StageJson(0);
    EXPECT_EQ(first["ceilingDamage"], 0);
    EXPECT_EQ(first["width"].get<int>() % 2, 1);  // level 0's tutorial layout: odd width
    // The level-0 lessons reach 12 rows below the first block row.
    EXPECT_GE(first["layerRange"].get<int>(), BlockSettings::Instance().GroundDepth() + 1 + 12);
    for (int level : {1, 2}) {
        const json stage = StageJson(level);
        EXPECT_EQ(stage["ceilingDamage"], 0) << level;
        EXPECT_EQ(stage["width"].get<int>() % 2, 0) << level;  // their layouts: even width
    }
    // Covers levels 3 to 34, the first ones on which the ceiling may hurt, so a map with a damage
    // of 0 among them would be found.
    for (int level = 3; level < 3 + 4 * 8; ++level)
        EXPECT_GE(StageJson(level)["ceilingDamage"].get<int>(), 1) << level;

    const int passLength = LevelDesigner::Instance().LoopLength();
    // Hardness can be negative, so the start value has to lie well below it for pass 0 to pass the
    // comparison.
    int previousHardness = -1000;
    float previousSpeed = 0;
    for (int pass = 0; pass < 12; ++pass) {
        // Stepping by a whole pass returns to the same place in the table, so what differs is the
        // growth per pass. Equal values are allowed because growth may reach its maximum; the last
        // check then asks for a real rise between pass 0 and pass 8.
        const json stage = StageJson(5 + pass * passLength);
        EXPECT_GE(stage["firstBlockHardness"].get<int>(), previousHardness) << pass;
        EXPECT_GE(stage["ceilingDropSpeed"].get<float>(), previousSpeed) << pass;
        previousHardness = stage["firstBlockHardness"];
        previousSpeed = stage["ceilingDropSpeed"];
    }
    EXPECT_GT(StageJson(5 + 8 * passLength)["firstBlockHardness"].get<int>(),
              StageJson(5)["firstBlockHardness"].get<int>());
}

TEST(ShippedLevelTable, LevelsSixtyApartNeverShareALayout) {
    // With a pass of thirty levels, level L + 60 had L's seed and map: a returning player
    // met the same kinds in the same cells, only harder and a little deeper.
    auto topKinds = [](int level) {
        const json stage = StageJson(level);
        // Biomes alone are compared: hit points grow with the pass and would make two equal
        // layouts look different.
        std::vector<json> kinds;
        for (std::size_t row = 0; row < 12 && row < stage["rows"].size(); ++row)
            kinds.push_back(stage["rows"][row]["biomes"]);
        return kinds;
    };
    for (int level = 0; level < 2 * LevelDesigner::Instance().LoopLength(); ++level)
        EXPECT_NE(topKinds(level), topKinds(level + 60)) << level;
}

TEST(ShippedLevelTable, DeeperBlocksAreNeverWeakerThanShallowerOnesInAnyPass) {
    // The level-1 offset and the deeper levels' exponent grow at their own pace; tuned
    // carelessly, a pass gives level-1 blocks more hit points than level-2 blocks.
    const auto& hps = BlockSettings::Instance().blockHPs;
    const auto& loop = LevelDesigner::Instance().LoopDifficultyRate();
    for (int pass = 0; pass < 40; ++pass) {
        const auto values = loop.GetLoopData(pass);
        // Starting from 0 also requires level-1 blocks to have at least one hit point. It restarts
        // with the pass, since passes are not compared with one another.
        int previous = 0;
        for (int level = 1; level <= 7; ++level) {
            // Biome 8 * level is the first kind of that block level, so the loop tries biomes 8,
            // 16 and so on up to 56.
            const int hp = Scripts::BlockSystem::BlockHitPoints(
                8 * level, hps, values.firstBlockHardness, values.blockBaseHardness);
            EXPECT_GT(hp, previous) << "pass " << pass << ", block level " << level;
            previous = hp;
        }
    }
}

TEST(ShippedLevelTable, FirstBlockTypesOfEveryMapLookClearlyDifferent) {
    // Early levels play two to four types: those must be told apart at a glance, also by
    // colour-blind players, or linking same-coloured blocks turns into guesswork.
    const auto& colours = BlockSettings::Instance().blockColors;
    for (const auto& map : LevelDesigner::Instance().Maps()) {
        auto colourOf = [&](std::size_t type) {
            // The colour list is indexed by biome, and the level-1 kinds start at 8. A map or
            // colour list that is too short throws here and fails the test.
            return colours.at(8 + static_cast<std::size_t>(map.spawnColorIndices.at(type)));
        };
        // Tries the six pairs among the first four types. The pair 0 and 1 must differ by 40, as a
        // level with two types has no other colours to go by; pairs with a later type need 20.
        for (std::size_t a = 0; a < 4; ++a)
            for (std::size_t b = a + 1; b < 4; ++b)
                EXPECT_GE(colour_vision::WorstDistance(colourOf(a), colourOf(b)), b < 2 ? 40 : 20)
                    << map.mapName << ": types " << a << ", " << b;
    }
}

}  // namespace
