#include "game/stage/StagePreview.h"

#include <algorithm>
#include <cstdint>

#include "game/blocks/BlockKind.h"
#include "game/blocks/BlockService.h"
#include "game/blocks/BlockSettings.h"
#include "game/stage/BiomeUtility.h"

namespace Scripts::LevelSystem {

namespace {

using BlockSystem::BlockService;
using BlockSystem::CellRole;

constexpr StageCell kNothing{-1, 0};

// One cell by the spawning window's rules: the goal in its cell, the generator's block
// elsewhere in block rows, unless the index has no block mesh.
StageCell SpawnedCell(GridPos cell, const LevelParameters& parameters, BlockService& service,
                      int meshCount) {
    const auto& floors = parameters.floors;
    switch (floors.RoleOf(cell)) {
        case CellRole::Goal:
            return {7, service.GetBossBlockData(cell, true, floors.goalLayer - 1)->hp};
        case CellRole::Empty:
        case CellRole::Beyond:
            return kNothing;
        case CellRole::Blocks:
            break;
    }
    const auto place = floors.Locate(cell.y);
    const int biome = BiomeUtility::GetIndex(cell, place.floor, parameters.maxSelectableBlocks,
                                             place.heightInLayer);
    if (biome < 0 || biome >= meshCount)
        return kNothing;
    return {biome, service.GetOrCreate(cell, biome)->hp};
}

}  // namespace

void ForEachStageRow(const LevelParameters& parameters, const BlockSettings& blockSettings,
                     const std::function<bool(const StageRow&)>& onRow) {
    ConfigureBiomeUtility(parameters);
    const int meshCount = BlockSystem::kAtlasCells;
    const int goalRow = parameters.floors.GoalRow();
    StageRow row;
    // Counted in 64 bits: a goal row at the int limit must not wrap the counter.
    for (std::int64_t row64 = 0; row64 >= std::min(goalRow, 0); --row64) {
        row.y = static_cast<int>(row64);
        row.cells.clear();
        // Every cell is asked for once, so a record cache per row holds all it needs.
        BlockService service(parameters.firstBlockHardness, parameters.blockBaseHardness,
                             blockSettings);
        for (int x = -parameters.columns.rangeL; x <= parameters.columns.rangeR; ++x)
            row.cells.push_back(SpawnedCell({x, row.y}, parameters, service, meshCount));
        if (!onRow(row))
            return;
    }
}

StagePreview BuildStagePreview(const LevelParameters& parameters,
                               const BlockSettings& blockSettings) {
    StagePreview preview{parameters, parameters.floors.GoalRow(), {}};
    ForEachStageRow(parameters, blockSettings, [&preview](const StageRow& row) {
        preview.rows.push_back(row);
        return true;
    });
    return preview;
}

}  // namespace Scripts::LevelSystem
