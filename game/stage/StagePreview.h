#pragma once
// The whole stage of one level as the block field would spawn it, cell by cell, from the
// surface down to the goal row: for designers' tools and for tests. Uses the process-wide
// cell generator, which it configures for the level (as the level setup does).

#include <functional>
#include <vector>

#include "game/stage/LevelParameters.h"

class BlockSettings;

namespace Scripts::LevelSystem {

struct StageCell {
    int biome;  // -1 where nothing spawns
    int hp;     // 0 where nothing spawns
};

struct StageRow {
    int y;
    std::vector<StageCell> cells;  // columns -rangeL to rangeR
};

struct StagePreview {
    LevelParameters parameters;
    int goalRow;
    std::vector<StageRow> rows;  // y = 0 down to goalRow
};

// Builds the stage of one level (without tutorial layouts) row by row, from the surface
// down to the goal row, handing each row to `onRow` and keeping none, so a stage of any
// size the table allows takes the memory of one row. Stops early when `onRow` returns
// false.
void ForEachStageRow(const LevelParameters& parameters, const BlockSettings& blockSettings,
                     const std::function<bool(const StageRow&)>& onRow);

// The same rows, all kept: for stages small enough to hold.
StagePreview BuildStagePreview(const LevelParameters& parameters,
                               const BlockSettings& blockSettings);

}  // namespace Scripts::LevelSystem
