// What GetLevelData and the cell generator rely on, and the largest stage a table may ask
// for (StageLimits.h), checked once when the table loads.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/blocks/BlockKind.h"
#include "game/kit/SaturatingMath.h"
#include "game/stage/LevelDesigner.h"
#include "game/stage/StageLimits.h"

namespace Scripts::LevelSystem {

namespace {

using BlockSystem::kAtlasColumns;

std::string Row(std::string_view list, std::size_t i, std::string_view field) {
    return std::string(list) + "[" + std::to_string(i) + "]." + std::string(field);
}

void CheckLevelRows(const LevelDesigner& designer, const engine::AssetReader& root) {
    const auto& levels = designer.levels;
    if (levels.empty())
        root.Fail("levels", "needs at least one level row");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].level < 0)
            root.Fail(Row("levels", i, "level"), "must not be negative");
        if (i > 0 && levels[i].level < levels[i - 1].level)
            root.Fail(Row("levels", i, "level"), "rows must be in ascending order of level");
        if (levels[i].floorsToGoal < 1)
            root.Fail(Row("levels", i, "floorsToGoal"), "needs at least one floor");
        if (levels[i].floorsToGoal > kMaxFloorsToGoal)
            root.Fail(Row("levels", i, "floorsToGoal"),
                      "may be at most " + std::to_string(kMaxFloorsToGoal) + " floors");
        if (levels[i].heightPerFloor < 0)
            root.Fail(Row("levels", i, "heightPerFloor"), "must not be negative");
    }
    if (levels.front().level != 0)
        root.Fail("levels", "needs a row with level 0");
}

// A pass adds at most its cap to every floor (the value never passes `max`), so the cap
// bounds the floors of every pass, however far the levels go.
void CheckFloorHeights(const LevelDesigner& designer, const engine::AssetReader& root) {
    const std::string limit = std::to_string(kMaxRowsPerFloor);
    const float cap = designer.loopDifficultyRate.heightPerFloor.max;
    if (std::trunc(cap) > kMaxRowsPerFloor)
        root.Fail("loopDifficultyRate.heightPerFloor.max",
                  "lets a pass add more than the " + limit + " rows a floor may have");
    const int addition = BlockSystem::TruncateSaturated(cap);
    for (std::size_t i = 0; i < designer.levels.size(); ++i) {
        const std::int64_t rows = std::int64_t{designer.levels[i].heightPerFloor} + addition;
        if (rows > kMaxRowsPerFloor)
            root.Fail(Row("levels", i, "heightPerFloor"),
                      "with the passes' addition of up to " + std::to_string(addition) +
                          " rows gives " + std::to_string(rows) + " rows a floor; at most " +
                          limit);
    }
}

// Every map meets every level row (maps cycle with their own period), so the narrowest
// row with the smallest map offset must still leave a column and a block type, and the
// widest with the largest offset must fit a stage.
void CheckRowsAgainstMaps(const LevelDesigner& designer, const engine::AssetReader& root) {
    int minOffset = INT_MAX;
    int maxOffset = INT_MIN;
    for (const auto& map : designer.maps) {
        minOffset = std::min(minOffset, map.stageWidthOffset);
        maxOffset = std::max(maxOffset, map.stageWidthOffset);
    }
    for (std::size_t i = 0; i < designer.levels.size(); ++i) {
        const auto& row = designer.levels[i];
        // In double: a width near the float limit plus an offset must not overflow.
        const double columns = std::trunc(static_cast<double>(row.stageWidth));
        if (columns + minOffset < 1)
            root.Fail(Row("levels", i, "stageWidth"),
                      "leaves no column with the smallest map offset " + std::to_string(minOffset));
        if (columns + maxOffset > kMaxStageColumns)
            root.Fail(Row("levels", i, "stageWidth"),
                      "gives more than the " + std::to_string(kMaxStageColumns) +
                          " columns a stage may have with the largest map offset " +
                          std::to_string(maxOffset));
        if (std::int64_t{row.blockTypeCount} + minOffset < 1)
            root.Fail(
                Row("levels", i, "blockTypeCount"),
                "leaves no block type with the smallest map offset " + std::to_string(minOffset));
    }
}

// The generator picks a block type below min(floor + types, 8), or below the level's
// type count in a tutorial level: each map's lists need an entry for every such type.
void CheckMapRows(const LevelDesigner& designer, const engine::AssetReader& root) {
    const auto& maps = designer.maps;
    int maxTypes = 0;
    for (const auto& row : designer.levels)
        maxTypes = std::max(maxTypes, row.blockTypeCount);
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const auto& map = maps[i];
        const auto needed = static_cast<std::size_t>(
            std::max<std::int64_t>(kAtlasColumns, std::int64_t{maxTypes} + map.stageWidthOffset));
        for (auto [field, list] : {std::pair{"initialBlockLevels", &map.initialBlockLevels},
                                   std::pair{"spawnColorIndices", &map.spawnColorIndices}}) {
            if (list->size() < needed)
                root.Fail(Row("maps", i, field), "needs at least " + std::to_string(needed) +
                                                     " entries, one per block type; has " +
                                                     std::to_string(list->size()));
        }
        for (std::size_t k = 0; k < map.spawnColorIndices.size(); ++k) {
            const int colour = map.spawnColorIndices[k];
            if (colour < 0 || colour >= kAtlasColumns)
                root.Fail(Row("maps", i, "spawnColorIndices") + "[" + std::to_string(k) + "]",
                          "must be an atlas column from 0 to " + std::to_string(kAtlasColumns - 1));
        }
        if (map.ceilingDamage < 0)
            root.Fail(Row("maps", i, "ceilingDamage"), "must not be negative");
    }
}

}  // namespace

void ValidateAsset(const LevelDesigner& designer, const engine::AssetReader& root) {
    CheckLevelRows(designer, root);
    CheckFloorHeights(designer, root);
    if (designer.maps.empty())
        root.Fail("maps", "needs at least one map row");
    // Widths first: a map offset too large for any stage says so, rather than asking for
    // lists as long as the offset.
    CheckRowsAgainstMaps(designer, root);
    CheckMapRows(designer, root);
}

}  // namespace Scripts::LevelSystem
