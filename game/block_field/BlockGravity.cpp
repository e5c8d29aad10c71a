// Gravity: blocks over a hole fall one cell per step, a linked body only as a whole,
// and never onto a ball that lies on solid ground.

#include <algorithm>
#include <climits>

#include "game/block_field/BlockManager.h"

namespace Scripts::BlockSystem {

namespace {

constexpr float kBallBlocksFallDistance = 0.6f;

bool IsIntact(const PuzzleBlock* block) {
    return block && !block->IsBreak();
}

}  // namespace

void BlockManager::SortIntactByRow(std::vector<SpawnedBlockMap::Entry>& out) {
    // A stable counting sort by row: map order within a row, nothing allocated once warm.
    out.clear();
    int minY = INT_MAX;
    int maxY = INT_MIN;
    for (const SpawnedBlockMap::Entry& entry : _spawnedBlocks)
        if (IsIntact(entry.block)) {
            minY = std::min(minY, entry.pos.y);
            maxY = std::max(maxY, entry.pos.y);
        }
    if (minY > maxY)
        return;
    const std::size_t rows = static_cast<std::size_t>(maxY - minY) + 1;
    _rowCounts.assign(rows + 1, 0);
    std::size_t count = 0;
    for (const SpawnedBlockMap::Entry& entry : _spawnedBlocks)
        if (IsIntact(entry.block)) {
            ++_rowCounts[static_cast<std::size_t>(entry.pos.y - minY) + 1];
            ++count;
        }
    for (std::size_t r = 1; r <= rows; ++r)
        _rowCounts[r] += _rowCounts[r - 1];
    out.resize(count);
    for (const SpawnedBlockMap::Entry& entry : _spawnedBlocks)
        if (IsIntact(entry.block))
            out[static_cast<std::size_t>(
                _rowCounts[static_cast<std::size_t>(entry.pos.y - minY)]++)] = entry;
}

bool BlockManager::CheckAnyCanFall(std::vector<SpawnedBlockMap::Entry>& sortBlocks) {
    SortIntactByRow(sortBlocks);
    for (const SpawnedBlockMap::Entry& entry : sortBlocks)
        entry.block->CanFall = false;
    const FieldBall* current = ball.Get();
    const engine::Vec3 ballPosition = current ? current->FieldPosition() : engine::Vec3{};
    bool any = false;
    for (const SpawnedBlockMap::Entry& entry : sortBlocks) {
        PuzzleBlock& block = *entry.block;
        const GridPos p = entry.pos;
        if (!block.UseGravity())
            continue;
        if (current && IsIntact(_spawnedBlocks.Find({p.x, p.y - 2}))) {
            const engine::Vec2 below{static_cast<float>(p.x), static_cast<float>(p.y - 1)};
            const engine::Vec2 at{ballPosition.x, ballPosition.y};
            if (engine::Vec2::Distance(below, at) < kBallBlocksFallDistance)
                continue;
        }
        const PuzzleBlock* under = _spawnedBlocks.Find({p.x, p.y - 1});
        if (!under)
            continue;
        block.CanFall = under->IsBreak() || under->CanFall;
        any = any || block.CanFall;
    }
    return any;
}

void BlockManager::SettleFallVerdicts(std::span<const SpawnedBlockMap::Entry> sorted) {
    // A block that cannot fall holds up every block linked to it, and so does an intact
    // block under one. Verdicts only ever turn to "cannot", so they end the same whatever
    // order the two rules are applied in: the hold spreads first from every block that
    // cannot fall, then only from those the blocks under them have just turned.
    for (const SpawnedBlockMap::Entry& entry : sorted)
        if (!entry.block->CanFall)
            entry.block->LinkCanNotFall();
    for (;;) {
        _turned.clear();
        for (const SpawnedBlockMap::Entry& entry : sorted) {
            if (!entry.block->CanFall)
                continue;
            const PuzzleBlock* under = _spawnedBlocks.Find({entry.pos.x, entry.pos.y - 1});
            if (IsIntact(under) && !under->CanFall) {
                entry.block->CanFall = false;
                _turned.push_back(entry.block);
            }
        }
        if (_turned.empty())
            return;
        for (PuzzleBlock* block : _turned)
            block->LinkCanNotFall();
    }
}

void BlockManager::UpdateFromGravity() {
    if (!CheckAnyCanFall(_sorted))
        return;
    _isFalling = true;
    SettleFallVerdicts(_sorted);
    _falling.clear();
    for (const SpawnedBlockMap::Entry& entry : _sorted)
        if (entry.block->CanFall)
            _falling.push_back(entry);
    for (const SpawnedBlockMap::Entry& entry : _falling) {
        const GridPos below{entry.pos.x, entry.pos.y - 1};
        if (entry.block->CanFall && _spawnedBlocks.Contains(below))
            SwitchBlocks(entry.pos, below, FallDuration, false);
    }
    RelinkChanged(true, FallDuration);
    _isFalling = false;
}

}  // namespace Scripts::BlockSystem
