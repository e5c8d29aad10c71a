// Damage entry points and the direct breaks: the ball's strike, the tap, the ceiling's
// row and the life loss's area; and the goal block's creation.

#include "engine/core/Log.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockTakeDamage.h"
#include "game/block_field/BossBlock.h"
#include "game/kit/PoolManager.h"

namespace Scripts::BlockSystem {

namespace {

bool AnyBroken(const std::vector<PuzzleBlock*>& reached) {
    for (const PuzzleBlock* block : reached)
        if (block->IsBreak())
            return true;
    return false;
}

}  // namespace

bool BlockManager::TakeDamage(BlockTakeDamage& block, int damage, engine::Vec3 pos,
                              engine::Vec3 normal, bool isPlaySe) {
    std::vector<PuzzleBlock*> processed;
    block.TakeDamage(damage, pos, normal, processed, isPlaySe);
    UpdateHpViews(processed);
    return AnyBroken(processed);
}

bool BlockManager::TakeDamage(PuzzleBlock& block, int damage, engine::Vec3 pos, engine::Vec3 normal,
                              bool isPlaySe) {
    std::vector<PuzzleBlock*> processed;
    block.TakeDamage(damage, pos, normal, processed, isPlaySe);
    UpdateHpViews(processed);
    return AnyBroken(processed);
}

void BlockManager::LineBreak(int y, bool useLink, bool canGetExp, bool canGetCoin) {
    const GridPos c = CenterPoint();
    _center = c;
    for (int x = c.x - _rangeL; x <= c.x + _rangeR; ++x)
        if (PuzzleBlock* block = _spawnedBlocks.Find({x, y}))
            block->BlockBreak(useLink, canGetExp, canGetCoin);
    _events.PublishRowCrushed(y);
}

void BlockManager::AreaBreak(int offset) {
    // By index: a break's handlers may not add entries, but a walk by index stays valid
    // whatever they do.
    const int lowest = _center.y - offset;
    for (std::size_t i = 0; i < _spawnedBlocks.Count(); ++i) {
        const SpawnedBlockMap::Entry entry = _spawnedBlocks.Entries()[i];
        if (entry.pos.y > lowest)
            entry.block->BlockBreak(false, true, false);
    }
    _events.Publish(AreaCleared{offset, lowest});
}

void BlockManager::CreateBoss(int x, int y, bool isGoal, int layer) {
    const GridPos pos{x, y};
    if (_spawnedBlocks.Contains(pos) || !_blockService)
        return;
    const std::optional<BossTemplate>& templ = isGoal ? goalBlockTemplate : bossBlockTemplate;
    if (!templ) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            engine::Log::Warning(std::string("BlockManager: no ") + (isGoal ? "goal" : "boss") +
                                 " block template; the goal row stays empty");
        }
        return;
    }
    std::shared_ptr<BlockData> data = _blockService->GetBossBlockData(pos, isGoal, layer);
    BossBlock* boss = VelmoraKit::Common::PoolManager::Rent<BossBlock>(*templ, true);
    if (!boss)
        return;
    boss->Init(
        std::move(data), {static_cast<float>(x), static_cast<float>(y), 0},
        [this, boss](bool isBreak) { OnBlockBreakChanged(*boss, isBreak); }, true);
    boss->BossInit(_rangeL, _rangeR);
    _spawnedBlocks.Set(pos, boss);
    MarkCellChanged(pos);
}

}  // namespace Scripts::BlockSystem
