#include "game/stage/StagePreview.h"

#include <algorithm>
#include <cstdint>

#include "game/block_field/BlockService.h"
#include "game/block_field/BlockSettings.h"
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

StagePreview BuildStagePreview(const LevelParameters& parameters,
                               const BlockSettings& blockSettings) {
    ConfigureBiomeUtility(parameters);
    BlockService service(parameters.firstBlockHardness, parameters.blockBaseHardness,
                         blockSettings);
    const int meshCount = blockSettings.AtlasCols() * blockSettings.AtlasRows();
    const int goalRow = parameters.floors.GoalRow();

    StagePreview preview{parameters, goalRow, {}};
    // Counted in 64 bits: a goal row at the int limit must not wrap the counter.
    for (std::int64_t row64 = 0; row64 >= std::min(goalRow, 0); --row64) {
        const auto y = static_cast<int>(row64);
        StageRow row{y, {}};
        for (int x = -parameters.columns.rangeL; x <= parameters.columns.rangeR; ++x)
            row.cells.push_back(SpawnedCell({x, y}, parameters, service, meshCount));
        preview.rows.push_back(std::move(row));
    }
    return preview;
}

}  // namespace Scripts::LevelSystem
