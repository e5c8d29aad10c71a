#pragma once
// The level's cache of block records, one per cell, kept for the whole level: a cell that
// scrolls out of the spawning window and back gets its record back, damage included.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/SmallBlocks.h"
#include "game/blocks/BlockData.h"
#include "game/blocks/GridPos.h"

class BlockSettings;

namespace Scripts::BlockSystem {

class BlockService {
  public:
    // Hit points come from the shipped BlockSettings.
    BlockService(int firstBlockHardness, int hardnessMultiplierBase);
    BlockService(int firstBlockHardness, int hardnessMultiplierBase, const BlockSettings& settings);

    // The record first made for `pos`, whatever `biomeIndex` is now; otherwise a new
    // record of `biomeIndex`, stored under `pos`.
    std::shared_ptr<BlockData> GetOrCreate(GridPos pos, int biomeIndex);

    // The record of `pos`, or a new goal record. `isGoal` and `layer` do not change it.
    std::shared_ptr<BlockData> GetBossBlockData(GridPos pos, bool isGoal, int layer);

    std::size_t Count() const { return _blocks.size(); }
    // Room for the records of `cells` cells (a level's), so that making them as the
    // field descends asks nothing of the heap: the records and the map's nodes come from
    // the engine's small blocks.
    void Reserve(std::size_t cells) { _blocks.reserve(cells); }

  private:
    using Entry = std::pair<const GridPos, std::shared_ptr<BlockData>>;
    std::unordered_map<GridPos, std::shared_ptr<BlockData>, GridPosHash, std::equal_to<GridPos>,
                       engine::SmallBlockAllocator<Entry>>
        _blocks;
    int _firstBlockHardness;
    int _hardnessMultiplierBase;
    std::vector<int> _blockHPs;
};

}  // namespace Scripts::BlockSystem
