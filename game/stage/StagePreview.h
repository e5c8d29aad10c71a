#pragma once
// The whole stage of one level as the block field would spawn it, cell by cell, from the
// surface down to the goal row: for designers' tools and for tests. Uses the process-wide
// cell generator, which it configures for the level (as the level setup does).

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

// The cell content of one level, without tutorial layouts.
StagePreview BuildStagePreview(const LevelParameters& parameters,
                               const BlockSettings& blockSettings);

}  // namespace Scripts::LevelSystem
