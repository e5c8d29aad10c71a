// The field's re-link pass: links, the shared hit-point display of each body, the quarter
// pieces, and the news of every link update (the hints follow it).

#include <algorithm>
#include <climits>

#include "game/block_field/BlockManager.h"

namespace Scripts::BlockSystem {

void BlockManager::UpdateLinkAll(bool isPlayEffects, float duration) {
    if (_spawnedBlocks.Empty())
        return;
    RelinkAll();
    RefreshHpViews();
    for (const SpawnedBlockMap::Entry& entry : _spawnedBlocks)
        entry.block->UpdateBlockEdgeModels(isPlayEffects, duration);
    _events.PublishLinksUpdated();
}

namespace {

struct Bounds {
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
};

Bounds KeyBounds(const SpawnedBlockMap& map) {
    Bounds b;
    for (const SpawnedBlockMap::Entry& entry : map) {
        b.minX = std::min(b.minX, entry.pos.x);
        b.maxX = std::max(b.maxX, entry.pos.x);
        b.minY = std::min(b.minY, entry.pos.y);
        b.maxY = std::max(b.maxY, entry.pos.y);
    }
    return b;
}

}  // namespace

void BlockManager::RelinkAll() {
    const Bounds b = KeyBounds(_spawnedBlocks);
    for (int x = b.minX; x <= b.maxX; ++x)
        for (int y = b.minY; y <= b.maxY; ++y) {
            PuzzleBlock* block = _spawnedBlocks.Find({x, y});
            if (!block)
                continue;
            block->SetLeft(_spawnedBlocks.Find({x - 1, y}));
            block->SetRight(_spawnedBlocks.Find({x + 1, y}));
            block->SetUp(_spawnedBlocks.Find({x, y + 1}));
            block->SetDown(_spawnedBlocks.Find({x, y - 1}));
        }
}

void BlockManager::RefreshHpViews() {
    // A stamp per pass marks the blocks already handled, in place of a searched list.
    const std::uint32_t stamp = ++_visitStamp;
    const Bounds b = KeyBounds(_spawnedBlocks);
    for (int x = b.minX; x <= b.maxX; ++x)
        for (int y = b.minY; y <= b.maxY; ++y) {
            PuzzleBlock* block = _spawnedBlocks.Find({x, y});
            if (!block || block->visitStamp == stamp)
                continue;
            _body.clear();
            block->GetAllLinkBlocks(_body);
            UpdateHpViews(_body);
            for (PuzzleBlock* member : _body)
                member->visitStamp = stamp;
        }
}

void BlockManager::UpdateHpViews(std::span<PuzzleBlock* const> links) {
    if (links.empty())
        return;
    bool isAnyDamaged = false;
    int minHp = INT_MAX;
    for (const PuzzleBlock* block : links) {
        isAnyDamaged = isAnyDamaged || block->IsActiveHpText();
        minHp = std::min(minHp, block->Hp());
    }
    for (PuzzleBlock* block : links)
        block->UpdateHpTextAlpha(minHp, isAnyDamaged);
}

}  // namespace Scripts::BlockSystem
