// Damage entry points and the direct breaks: the ball's strike, the tap, the ceiling's
// row and the life loss's area; and the goal block's creation.

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockTakeDamage.h"
#include "game/block_field/BossBlock.h"
#include "game/kit/PoolManager.h"

namespace Scripts::BlockSystem {

namespace {

// The lists of a hit's reach, kept from hit to hit: a hit may set off another (through a
// break's listeners), so each takes its own list and gives it back, memory and all.
class ReachList {
  public:
    ReachList() {
        auto& free = Free();
        if (free.empty()) {
            list_ = Owned().emplace_back(std::make_unique<std::vector<PuzzleBlock*>>()).get();
            list_->reserve(64);
        } else {
            list_ = free.back();
            free.pop_back();
        }
    }
    ~ReachList() {
        list_->clear();
        Free().push_back(list_);
    }
    ReachList(const ReachList&) = delete;
    ReachList& operator=(const ReachList&) = delete;
    std::vector<PuzzleBlock*>& operator*() { return *list_; }

  private:
    static std::vector<std::unique_ptr<std::vector<PuzzleBlock*>>>& Owned() {
        static auto* owned = new std::vector<std::unique_ptr<std::vector<PuzzleBlock*>>>();
        return *owned;
    }
    static std::vector<std::vector<PuzzleBlock*>*>& Free() {
        static auto* free = new std::vector<std::vector<PuzzleBlock*>*>();
        return *free;
    }
    std::vector<PuzzleBlock*>* list_;
};

bool AnyBroken(const std::vector<PuzzleBlock*>& reached) {
    for (const PuzzleBlock* block : reached)
        if (block->IsBreak())
            return true;
    return false;
}

}  // namespace

bool BlockManager::TakeDamage(BlockTakeDamage& block, int damage, engine::Vec3 pos,
                              engine::Vec3 normal, bool isPlaySe) {
    ReachList reach;
    std::vector<PuzzleBlock*>& processed = *reach;
    block.TakeDamage(damage, pos, normal, processed, isPlaySe);
    UpdateHpViews(processed);
    return AnyBroken(processed);
}

bool BlockManager::TakeDamage(PuzzleBlock& block, int damage, engine::Vec3 pos, engine::Vec3 normal,
                              bool isPlaySe) {
    ReachList reach;
    std::vector<PuzzleBlock*>& processed = *reach;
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
