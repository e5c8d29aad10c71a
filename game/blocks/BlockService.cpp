/*
 * Hands out shared block records by cell, making one on the first request and returning that same
 * one afterwards. Both getters use one map, so whichever is called first for a cell decides what
 * it holds.
 */
#include "game/blocks/BlockService.h"

#include "game/blocks/BlockHardness.h"
#include "game/blocks/BlockSettings.h"

namespace Scripts::BlockSystem {

BlockService::BlockService(int firstBlockHardness, int hardnessMultiplierBase)
    : BlockService(firstBlockHardness, hardnessMultiplierBase, BlockSettings::Instance()) {}

// The hit-point table is copied, so `settings` need not outlive the service.
BlockService::BlockService(int firstBlockHardness, int hardnessMultiplierBase,
                           const BlockSettings& settings)
    : _firstBlockHardness(firstBlockHardness),
      _hardnessMultiplierBase(hardnessMultiplierBase),
      _blockHPs(settings.blockHPs) {}

std::shared_ptr<BlockData> BlockService::GetOrCreate(GridPos pos, int biomeIndex) {
    // Indexing the map inserts an empty pointer for a new cell, so a null slot means no record was
    // made yet. The reference lets the new record be stored without a second lookup.
    auto& slot = _blocks[pos];
    if (!slot) {
        const int hp =
            BlockHitPoints(biomeIndex, _blockHPs, _firstBlockHardness, _hardnessMultiplierBase);
        slot = std::allocate_shared<BlockData>(engine::SmallBlockAllocator<BlockData>{},
                                               MakeBlockRecord(biomeIndex, hp));
    }
    return slot;
}

std::shared_ptr<BlockData> BlockService::GetBossBlockData(GridPos pos, bool /*isGoal*/,
                                                          int /*layer*/) {
    auto& slot = _blocks[pos];
    if (!slot)
        slot = std::allocate_shared<BlockData>(engine::SmallBlockAllocator<BlockData>{},
                                               MakeGoalRecord());
    return slot;
}

}  // namespace Scripts::BlockSystem
