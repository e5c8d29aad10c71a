/*
 * Checks that loading a LevelDesigner table rejects values a stage can't be built from and names
 * the offending field. Each case takes a fresh valid table, changes one value, writes it to a
 * temporary asset and reads it back through the normal asset reader. The resulting message is
 * compared in full, so both the field path and the wording are part of what these tests fix.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/resources/Resources.h"
#include "game/stage/LevelDesigner.h"
#include "game/stage/StageLimits.h"
#include "tests/engine/resources/TempAssets.h"

namespace {

using nlohmann::json;
using Scripts::LevelSystem::LevelDesigner;

// The baseline has level rows 0 and 10, both 7 columns wide, and two identical maps with a width
// offset of 0. The expected messages depend on these numbers, so changing one here can invalidate
// cases in both tests.
json ValidTable() {
    const json map = {{"mapName", "caves"},
                      {"initialBlockLevels", {1, 1, 1, 1, 1, 1, 1, 1}},
                      {"spawnColorIndices", {0, 1, 2, 3, 4, 5, 6, 7}},
                      {"goldBlockRate", 20.0},
                      {"ceilingDamage", 1},
                      {"stageWidthOffset", 0},
                      {"useGravity", true},
                      {"fragileBlockRate", 0.0},
                      {"specialBlockRate", 0.0},
                      {"bedrockBlockRate", 0.0},
                      {"magmaBlockRate", 0.0},
                      {"blockMaterial", "mat_block"},
                      {"groundBackgroundMaterial", "mat_sky"},
                      {"undergroundBackgroundMaterial", "mat_under"},
                      {"wallMaterial", "mat_wall"},
                      {"ceilingMaterial", "mat_ceiling"},
                      {"bgmClip", "bgm_caves"}};
    // All five pass parameters share this object; its max of 4 also enters the rows-per-floor
    // limit.
    const json grow = {{"initial", 1.0}, {"increment", 0.5}, {"max", 4.0}};
    // The width is written as a floating-point number and the other fields as integers, a
    // difference the bounds test relies on when it replaces a value.
    auto row = [](int level, int types) {
        return json{{"level", level},    {"floorsToGoal", 2},       {"heightPerFloor", 10},
                    {"stageWidth", 7.0}, {"blockTypeCount", types}, {"randomSeed", 5}};
    };
    return {{"baseMaxExp", 50},
            {"addMaxExp", 60},
            {"expRate", 1.585},
            {"goldBonusIndexHeight", 6},
            {"goldRateOffsetRate", 1.5},
            {"ceilingAccelRate", 0.01},
            {"blockSettings", "BlockSettings"},
            {"loopDifficultyRate",
             {{"firstBlockHardness", grow},
              {"blockBaseHardness", grow},
              {"firstBlockLevelOffset", grow},
              {"ceilingDropSpeed", grow},
              {"heightPerFloor", grow}}},
            {"levels", {row(0, 3), row(10, 4)}},
            {"maps", {map, map}}};
}

// Returns the loader's message without the leading file path, which varies with the temporary
// location, or "no error" if the table loads. Only AssetError is caught; another exception fails
// the test.
std::string LoadError(const TempAssets& assets, const json& table) {
    const auto file = assets.Write("LevelDesigner", table.dump());
    try {
        engine::ReadAssetFile<LevelDesigner>(file);
    } catch (const engine::AssetError& error) {
        const std::string prefix = file.string() + ": ";
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the start. A message without the
        // expected prefix is returned whole, so it fails the comparison instead of passing
        // unnoticed.
        return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
    }
    return "no error";
}

// Only one problem is reported per table. Moving the first row to level 11 also removes the row
// for level 0, yet the order error is the one expected. The map offset applies to block types as
// well as to width: -3 leaves 7 - 3 = 4 columns but 3 - 3 = 0 types. The lists need 8 entries even
// though the baseline uses at most 4 types, and 9 once a row asks for 9.
TEST(LevelDesignerCheck, RefusesTablesTheGameCannotPlay) {
    struct Case {
        const char* pointer;
        json value;
        const char* message;
    } cases[] = {
        {"/levels", json::array(), "levels: needs at least one level row"},
        {"/maps", json::array(), "maps: needs at least one map row"},
        {"/levels/0/level", 1, "levels: needs a row with level 0"},
        {"/levels/0/level", -1, "levels[0].level: must not be negative"},
        {"/levels/1/level", 0, "no error"},  // two rows at level 0 are fine
        {"/levels/0/level", 11, "levels[1].level: rows must be in ascending order of level"},
        {"/levels/1/floorsToGoal", 0, "levels[1].floorsToGoal: needs at least one floor"},
        {"/levels/1/heightPerFloor", -2, "levels[1].heightPerFloor: must not be negative"},
        {"/levels/1/stageWidth", 0.9,
         "levels[1].stageWidth: leaves no column with the smallest map offset 0"},
        {"/maps/1/stageWidthOffset", -3,
         "levels[0].blockTypeCount: leaves no block type with the smallest map offset -3"},
        {"/maps/1/spawnColorIndices",
         {0, 1, 2, 3, 4, 5, 6},
         "maps[1].spawnColorIndices: needs at least 8 entries, one per block type; has 7"},
        {"/maps/0/spawnColorIndices/3", 8,
         "maps[0].spawnColorIndices[3]: must be an atlas column from 0 to 7"},
        {"/levels/1/blockTypeCount", 9,
         "maps[0].initialBlockLevels: needs at least 9 entries, one per block type; has 8"},
        {"/maps/0/ceilingDamage", -1, "maps[0].ceilingDamage: must not be negative"},
        {"/levels/1/stageWidth", "7", "levels[1].stageWidth: expected a number"},
        {"/loopDifficultyRate/heightPerFloor/max", true,
         "loopDifficultyRate.heightPerFloor.max: expected a number"},
        {"/maps/1/bgmClip", nullptr, "maps[1].bgmClip: expected a string"},
    };
    TempAssets assets;
    // If the baseline itself failed to load, a case's message might not come from the changed
    // value.
    EXPECT_EQ(LoadError(assets, ValidTable()), "no error");
    for (const auto& c : cases) {
        // Each case needs its own copy, since the assignment below alters the table in place.
        json table = ValidTable();
        table[json::json_pointer(c.pointer)] = c.value;
        EXPECT_EQ(LoadError(assets, table), c.message) << c.pointer;
    }
    json missing = ValidTable();
    // The pointer cases can only replace a value, so a missing field has to be erased here.
    missing["levels"][1].erase("randomSeed");
    EXPECT_EQ(LoadError(assets, missing), "levels[1].randomSeed: missing field");
}

// Sizes the game allocates by had no upper bound: a table could ask for a stage that
// exhausts memory or never finishes. Each bound holds at its value and refuses one past.
TEST(LevelDesignerCheck, BoundsEverySizeTheStageIsBuiltBy) {
    using namespace Scripts::LevelSystem;
    const std::string columns = std::to_string(kMaxStageColumns);
    const std::string rows = std::to_string(kMaxRowsPerFloor);
    // A row's height and this addition must fit the limit together, so the largest accepted row
    // height is kMaxRowsPerFloor - 4.
    const double passCap = 4;  // ValidTable's heightPerFloor.max
    // Widths are truncated to whole columns, so 0.9 above the limit still passes and a full 1 does
    // not. An offset of kMaxStageColumns - 6 makes a 7-column row kMaxStageColumns + 1 wide.
    // Expected texts are built from the limit constants, so they follow a change of those limits.
    const struct {
        const char* pointer;
        double value;
        std::string message;
    } cases[] = {
        {"/levels/1/floorsToGoal", kMaxFloorsToGoal, "no error"},
        {"/levels/1/floorsToGoal", kMaxFloorsToGoal + 1,
         "levels[1].floorsToGoal: may be at most " + std::to_string(kMaxFloorsToGoal) + " floors"},
        {"/levels/1/stageWidth", kMaxStageColumns + 0.9, "no error"},
        {"/levels/1/stageWidth", kMaxStageColumns + 1,
         "levels[1].stageWidth: gives more than the " + columns +
             " columns a stage may have with the largest map offset 0"},
        {"/levels/1/stageWidth", 3.4e38,  // near the float limit: no overflow on the way
         "levels[1].stageWidth: gives more than the " + columns +
             " columns a stage may have with the largest map offset 0"},
        {"/maps/1/stageWidthOffset", kMaxStageColumns - 6,  // 7-column rows: one too many
         "levels[0].stageWidth: gives more than the " + columns +
             " columns a stage may have with the largest map offset " +
             std::to_string(kMaxStageColumns - 6)},
        {"/levels/1/heightPerFloor", kMaxRowsPerFloor - passCap, "no error"},
        {"/levels/1/heightPerFloor", kMaxRowsPerFloor - passCap + 1,
         "levels[1].heightPerFloor: with the passes' addition of up to 4 rows gives " +
             std::to_string(kMaxRowsPerFloor + 1) + " rows a floor; at most " + rows},
        {"/loopDifficultyRate/heightPerFloor/max", kMaxRowsPerFloor + 1,
         "loopDifficultyRate.heightPerFloor.max: lets a pass add more than the " + rows +
             " rows a floor may have"},
        // A cap that shrinks floors is fine, and adding it to a row does not overflow.
        {"/loopDifficultyRate/heightPerFloor/max", -1e30, "no error"},
    };
    TempAssets assets;
    for (const auto& c : cases) {
        json table = ValidTable();
        auto& field = table[json::json_pointer(c.pointer)];
        // Keeps the number kind the field already had, so that the case tests the bound and not
        // the type. It also keeps 3.4e38 and -1e30, which go into floating-point fields, away from
        // the cast to int, where they would not fit.
        if (field.is_number_integer())
            field = static_cast<int>(c.value);
        else
            field = c.value;
        EXPECT_EQ(LoadError(assets, table), c.message) << c.pointer << " = " << c.value;
    }
}

}  // namespace
