#pragma once
// A stage written out for designers: one JSON object (one row per line), or a readable
// grid. Either is written while the stage is built, row by row, so the largest stage the
// table allows never sits in memory whole.

#include <iosfwd>
#include <string>

#include "game/stage/StagePreview.h"

class BlockSettings;

namespace Scripts::LevelSystem {

enum class StageReportFormat {
    // Keys: level, loop, loopLevel, mapIndex, width, rangeL, rangeR, layerRange, goalLayer,
    // maxSelectableBlocks, firstBlockHardness, blockBaseHardness, firstBlockLevelOffset,
    // ceilingDropSpeed, ceilingDamage, addHeightPerFloor, seed, goldEmitRate,
    // emptyRangeUp, emptyRangeDown, maxDepth, goal {x, y}, rows [{y, biomes, hp}].
    Json,
    // The parameters, then one line per row: "a1" is colour a at block level 1, "$$" gold,
    // "GG" the goal, "s3" special kind 3, "." nothing; the hit points follow the cells.
    Text,
};

// Builds the stage of `parameters` and writes it to `out` as it goes. Stops at the first
// row `out` refuses; the caller checks the stream.
void WriteStageReport(std::ostream& out, StageReportFormat format,
                      const LevelParameters& parameters, const BlockSettings& blockSettings);

// The report of a stage already built.
std::string StageReportJson(const StagePreview& preview);
std::string StageReportText(const StagePreview& preview);

}  // namespace Scripts::LevelSystem
