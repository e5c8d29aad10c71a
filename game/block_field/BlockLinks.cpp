// The field's re-link pass: links, the shared hit-point display of each body, the quarter
// pieces, and the news of every link update (the hints follow it).

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Math.h"
#include "game/block_field/BlockManager.h"

namespace Scripts::BlockSystem {

void BlockManager::UpdateLinkAll(bool isPlayEffects, float duration) {
    _allRowsChanged = true;
    RelinkChanged(isPlayEffects, duration);
}

void BlockManager::RelinkChanged(bool isPlayEffects, float duration) {
    if (_spawnedBlocks.Empty())
        return;
    const KeyBox& box = Keys();
    if (_allRowsChanged) {
        for (int y = box.minY; y <= box.maxY; ++y)
            RelinkRow(y, box.minX, box.maxX);
    } else {
        for (const ChangedRow& row : _changedRows)
            if (row.y >= box.minY && row.y <= box.maxY)
                RelinkRow(row.y, row.minX, row.maxX);
    }
#ifndef NDEBUG
    CheckLinksAreFresh();
#endif
    if (_allRowsChanged) {
        RefreshHpViews();
        for (const SpawnedBlockMap::Entry& entry : _spawnedBlocks)
            entry.block->UpdateBlockEdgeModels(isPlayEffects, duration);
        _pendingBursts.clear();
        if (isPlayEffects && duration > 0)
            for (const SpawnedBlockMap::Entry& entry : _spawnedBlocks)
                if (entry.block->HasPendingLinkEffects())
                    _pendingBursts.push_back(entry.block);
    } else {
        RefreshChangedHpViews();
        RefreshChangedEdges(isPlayEffects, duration);
    }
    _hpTouched.clear();
    _allRowsChanged = false;
    _changedRows.clear();
#ifndef NDEBUG
    CheckLooksAreFresh();
#endif
    _events.PublishLinksUpdated();
}

bool BlockManager::CellChanged(GridPos pos) const {
    if (_allRowsChanged)
        return true;
    for (const ChangedRow& row : _changedRows)
        if (row.y == pos.y)
            return pos.x >= row.minX && pos.x <= row.maxX;
    return false;
}

void BlockManager::RefreshChangedHpViews() {
    // Bodies are disjoint, so refreshing those that hold a changed block, in any order,
    // leaves every view as the full pass would.
    const std::uint32_t stamp = ++_visitStamp;
    auto refresh = [&](PuzzleBlock* block) {
        if (!block || block->visitStamp == stamp)
            return;
        _body.clear();
        block->CollectBody(_body, ++_bodyStamp);
        ApplyHpViews(_body);
        for (PuzzleBlock* member : _body)
            member->visitStamp = stamp;
    };
    const KeyBox& box = Keys();
    for (const ChangedRow& row : _changedRows)
        if (row.y >= box.minY && row.y <= box.maxY)
            for (int x = std::max(row.minX, box.minX); x <= std::min(row.maxX, box.maxX); ++x)
                refresh(_spawnedBlocks.Find({x, row.y}));
    for (PuzzleBlock* block : _hpTouched)
        if (const engine::Vec3 at = block->CenterPosition();
            _spawnedBlocks.Find({engine::RoundToInt(at.x), engine::RoundToInt(at.y)}) == block)
            refresh(block);
}

void BlockManager::RefreshChangedEdges(bool isPlayEffects, float duration) {
    const bool schedules = isPlayEffects && duration > 0;
    const KeyBox& box = Keys();
    std::swap(_burstScratch, _pendingBursts);
    _pendingBursts.clear();
    for (const ChangedRow& row : _changedRows)
        if (row.y >= box.minY && row.y <= box.maxY)
            for (int x = std::max(row.minX, box.minX); x <= std::min(row.maxX, box.maxX); ++x)
                if (PuzzleBlock* block = _spawnedBlocks.Find({x, row.y})) {
                    block->UpdateBlockEdgeModels(isPlayEffects, duration);
                    if (block->HasPendingLinkEffects())
                        _pendingBursts.push_back(block);
                }
    // Bursts still due elsewhere: a pass with effects schedules every block's again, from
    // its look now, which plays nothing new but drops what was due.
    for (PuzzleBlock* block : _burstScratch) {
        const engine::Vec3 at = block->CenterPosition();
        const GridPos cell{engine::RoundToInt(at.x), engine::RoundToInt(at.y)};
        if (!block->HasPendingLinkEffects() || _spawnedBlocks.Find(cell) != block ||
            CellChanged(cell))
            continue;
        if (schedules)
            block->UpdateBlockEdgeModels(isPlayEffects, duration);
        _pendingBursts.push_back(block);
    }
    _burstScratch.clear();
}

void BlockManager::RelinkRow(int y, int minX, int maxX) {
    const KeyBox& box = Keys();
    const int lo = std::max(minX, box.minX);
    const int hi = std::min(maxX, box.maxX);
    if (lo > hi)
        return;
    // Along the row each cell is the right neighbour of the one before: looked up once.
    PuzzleBlock* left = _spawnedBlocks.Find({lo - 1, y});
    PuzzleBlock* block = _spawnedBlocks.Find({lo, y});
    for (int x = lo; x <= hi; ++x) {
        PuzzleBlock* right = _spawnedBlocks.Find({x + 1, y});
        if (block) {
            block->SetLeft(left);
            block->SetRight(right);
            block->SetUp(_spawnedBlocks.Find({x, y + 1}));
            block->SetDown(_spawnedBlocks.Find({x, y - 1}));
        }
        left = block;
        block = right;
    }
}

void BlockManager::MarkCellChanged(GridPos pos) {
    if (_allRowsChanged)
        return;
    MarkSpan(pos.y - 1, pos.x, pos.x);
    MarkSpan(pos.y, pos.x - 1, pos.x + 1);
    MarkSpan(pos.y + 1, pos.x, pos.x);
}

void BlockManager::MarkSpan(int y, int minX, int maxX) {
    for (ChangedRow& row : _changedRows)
        if (row.y == y) {
            row.minX = std::min(row.minX, minX);
            row.maxX = std::max(row.maxX, maxX);
            return;
        }
    _changedRows.push_back({y, minX, maxX});
}

void BlockManager::OnBlockBreakChanged(const PuzzleBlock& block, bool isBreak) {
    const engine::Vec3 at = block.CenterPosition();
    MarkCellChanged({engine::RoundToInt(at.x), engine::RoundToInt(at.y)});
    if (isBreak)
        IsAnyBlockBreak = true;
}

const BlockManager::KeyBox& BlockManager::Keys() const {
    if (_keyBoxVersion == _spawnedBlocks.KeysVersion())
        return _keyBox;
    KeyBox b{INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    for (const SpawnedBlockMap::Entry& entry : _spawnedBlocks) {
        b.minX = std::min(b.minX, entry.pos.x);
        b.maxX = std::max(b.maxX, entry.pos.x);
        b.minY = std::min(b.minY, entry.pos.y);
        b.maxY = std::max(b.maxY, entry.pos.y);
    }
    if (_spawnedBlocks.Empty())
        b = KeyBox{};
    _keyBox = b;
    _keyBoxVersion = _spawnedBlocks.KeysVersion();
    return _keyBox;
}

// What a pass over every row would have made: a row left out that should have been
// re-linked is a fault of the change marks, caught here in debug builds.
void BlockManager::CheckLinksAreFresh() const {
    for (const SpawnedBlockMap::Entry& entry : _spawnedBlocks) {
        const PuzzleBlock& block = *entry.block;
        const GridPos p = entry.pos;
        auto expected = [&](GridPos at) {
            PuzzleBlock* other = _spawnedBlocks.Find(at);
            return block.CheckLink(other) ? other : nullptr;
        };
        DEEPDROP_ASSERT(
            block.Left() == expected({p.x - 1, p.y}) && block.Right() == expected({p.x + 1, p.y}) &&
                block.Up() == expected({p.x, p.y + 1}) && block.Down() == expected({p.x, p.y - 1}),
            "BlockManager: the links of (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                ") are stale after a re-link of changed rows");
    }
}

// What the full pass would leave: each block's quarters follow its links, and each body's
// views follow its hit points (bodies started in the pass's x-major order).
void BlockManager::CheckLooksAreFresh() const {
    // Lists kept from pass to pass: a debug build's frame allocates no more than a release one.
    std::vector<PuzzleBlock*>& body = _checkBody;
    std::vector<const PuzzleBlock*>& seen = _checkSeen;
    seen.clear();
    const KeyBox& b = Keys();
    for (int x = b.minX; x <= b.maxX; ++x)
        for (int y = b.minY; y <= b.maxY; ++y) {
            PuzzleBlock* block = _spawnedBlocks.Find({x, y});
            if (!block)
                continue;
            DEEPDROP_ASSERT(block->QuartersFollowLinks(),
                            "BlockManager: the quarters of (" + std::to_string(x) + ", " +
                                std::to_string(y) + ") are stale after a pass of changed rows");
            if (std::find(seen.begin(), seen.end(), block) != seen.end())
                continue;
            body.clear();
            block->GetAllLinkBlocks(body);
            bool isAnyDamaged = false;
            int minHp = INT_MAX;
            for (const PuzzleBlock* member : body) {
                isAnyDamaged = isAnyDamaged || member->IsActiveHpText();
                minHp = std::min(minHp, member->Hp());
            }
            for (const PuzzleBlock* member : body) {
                DEEPDROP_ASSERT(member->HpViewFollows(minHp, isAnyDamaged),
                                "BlockManager: a hit-point view of the body at (" +
                                    std::to_string(x) + ", " + std::to_string(y) +
                                    ") is stale after a pass of changed rows");
                seen.push_back(member);
            }
        }
}

void BlockManager::RefreshHpViews() {
    // A stamp per pass marks the blocks already handled, and one per body the blocks
    // already in it, in place of searched lists.
    const std::uint32_t stamp = ++_visitStamp;
    const KeyBox& b = Keys();
    for (int x = b.minX; x <= b.maxX; ++x)
        for (int y = b.minY; y <= b.maxY; ++y) {
            PuzzleBlock* block = _spawnedBlocks.Find({x, y});
            if (!block || block->visitStamp == stamp)
                continue;
            _body.clear();
            block->CollectBody(_body, ++_bodyStamp);
            ApplyHpViews(_body);
            for (PuzzleBlock* member : _body)
                member->visitStamp = stamp;
        }
}

void BlockManager::UpdateHpViews(std::span<PuzzleBlock* const> links) {
    if (BlockManager* field = Instance())
        field->_hpTouched.insert(field->_hpTouched.end(), links.begin(), links.end());
    ApplyHpViews(links);
}

void BlockManager::ApplyHpViews(std::span<PuzzleBlock* const> links) {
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
