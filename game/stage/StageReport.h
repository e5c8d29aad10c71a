#pragma once
// A stage preview written out for designers: one JSON object (one row per line), or a
// readable grid.

#include <string>

#include "game/stage/StagePreview.h"

namespace Scripts::LevelSystem {

// Keys: level, loop, loopLevel, mapIndex, width, rangeL, rangeR, layerRange, goalLayer,
// maxSelectableBlocks, firstBlockHardness, blockBaseHardness, firstBlockLevelOffset,
// ceilingDropSpeed, ceilingDamage, addHeightPerFloor, seed, goldEmitRate, emptyRangeUp,
// emptyRangeDown, maxDepth, goal {x, y}, rows [{y, biomes, hp}].
std::string StageReportJson(const StagePreview& preview);

// The parameters, then one line per row: "a1" is colour a at block level 1, "$$" gold,
// "GG" the goal, "s3" special kind 3, "." nothing; the hit points follow the cells.
std::string StageReportText(const StagePreview& preview);

}  // namespace Scripts::LevelSystem
