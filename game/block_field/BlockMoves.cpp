// Player moves: picking a block up, walking it through the grid one trade at a time,
// releasing it; and the trade itself, which gravity uses too.

#include <cmath>
#include <cstdlib>

#include "game/audio/AudioManager.h"
#include "game/block_field/BlockManager.h"
#include "game/stage/Ceiling.h"

namespace Scripts::BlockSystem {

// The index is compared with the biome, not with a cell, so one call reaches every block of that
// biome now in the map.
void BlockManager::SetCanMoves(int index, bool canMove, bool canSwitch) {
    for (const SpawnedBlockMap::Entry& entry : _spawnedBlocks)
        if (entry.block->Biome() == index) {
            entry.block->SetCanSwipeMove(canMove);
            entry.block->SetCanSwitchMove(canSwitch);
        }
}

// The swipe flag is asked of the block that is being moved, the switch flag of the neighbour it
// would trade places with. An empty cell or a broken block fails both tests.
bool BlockManager::BlockCanSwipe(GridPos p) const {
    const PuzzleBlock* block = _spawnedBlocks.Find(p);
    return block && !block->IsBreak() && block->CanSwipeMove();
}

bool BlockManager::BlockCanSwitch(GridPos p) const {
    const PuzzleBlock* block = _spawnedBlocks.Find(p);
    return block && !block->IsBreak() && block->CanSwitchMove();
}

// canThisMove holds only for a cell exactly one step away along one axis. From (2, 5), the cell
// (3, 5) needs canRight, while (3, 6) gives dx 1 and dy 1 and matches no case.
BlockManager::MoveFlags BlockManager::GetMoveFlags(GridPos center, GridPos nextPos) const {
    MoveFlags flags;
    if (!BlockCanSwipe(center))
        return flags;
    flags.canLeft = BlockCanSwitch({center.x - 1, center.y});
    flags.canRight = BlockCanSwitch({center.x + 1, center.y});
    flags.canUp = BlockCanSwitch({center.x, center.y + 1});
    flags.canDown = BlockCanSwitch({center.x, center.y - 1});
    const int dx = nextPos.x - center.x;
    const int dy = nextPos.y - center.y;
    flags.canThisMove =
        (dx == -1 && dy == 0 && flags.canLeft) || (dx == 1 && dy == 0 && flags.canRight) ||
        (dx == 0 && dy == 1 && flags.canUp) || (dx == 0 && dy == -1 && flags.canDown);
    return flags;
}

namespace {

void SetCeilingActive(bool active) {
    if (auto* ceiling = LevelSystem::Ceiling::Instance())
        ceiling->SetIsActive(active);
}

}  // namespace

bool BlockManager::SwipeBlock(GridPos fromPos, GridPos toPos) {
    PuzzleBlock* from = _spawnedBlocks.Find(fromPos);
    const PuzzleBlock* to = _spawnedBlocks.Find(toPos);
    const MoveFlags flags = GetMoveFlags(fromPos, toPos);
    // Equal pointers mean the same block or two empty cells: there is nothing to trade, and the
    // result still counts as a step made.
    if (from == to)
        return true;
    if (flags.canThisMove) {
        SwitchBlocks(fromPos, toPos, kSwipeDuration, true);
        return true;
    }
    // A refused step during a drag ends the drag here, which is how OnDragBlock comes to return
    // false. The pointer may be null, and OnReleaseBlock copes with that.
    if (_isDrag)
        OnReleaseBlock(from);
    return false;
}

// Both cells must hold a block, otherwise nothing changes. The map is swapped and both roots are
// placed in their new cells at once; the duration is handed only to the pivots.
void BlockManager::SwitchBlocks(GridPos fromPos, GridPos toPos, float duration, bool isPlaySound) {
    PuzzleBlock* a = _spawnedBlocks.Find(fromPos);
    PuzzleBlock* b = _spawnedBlocks.Find(toPos);
    if (!a || !b)
        return;
    _spawnedBlocks.Swap(fromPos, toPos);
    a->transform().SetPosition({static_cast<float>(toPos.x), static_cast<float>(toPos.y), 0});
    b->transform().SetPosition({static_cast<float>(fromPos.x), static_cast<float>(fromPos.y), 0});
    a->ResetPivotPosition(duration);
    b->ResetPivotPosition(duration);
    if (isPlaySound) {
        if (auto* audio = Services::AudioManager::Instance()) {
            audio->PlayRandomConstPitch(switchBlockClip, kSoundLimitTime, switchBlockVolume,
                                        Services::HapticType::None);
            audio->SingleHaptic(kSwitchHapticPower);
        }
    }
}

GridPos BlockManager::DragTargetCell(engine::Vec3 position) {
    const float column = position.x > 0 ? position.x + 0.5f : position.x - 0.5f;
    return {static_cast<int>(std::trunc(column)), static_cast<int>(std::trunc(position.y - 0.5f))};
}

bool BlockManager::OnSelectBlock(PuzzleBlock* block) {
    if (!block || !block->IsAlive())
        return false;
    // The tap's damage comes before the swipe test, so a block that cannot be dragged is still hit
    // by a tap.
    if (block->CanTakeDamageFromTap())
        TakeDamage(*block, ball ? ball->StrikePower() : 1, block->CenterPosition(), {0, 1, 0},
                   true);
    // A refusal takes the release path too, so the ball and the ceiling are switched on and the
    // let-go event goes out although no block was held.
    if (!block->CanSwipeMove()) {
        OnReleaseBlock(block);
        return false;
    }
    // Both stay off for as long as the block is held; OnReleaseBlock is the counterpart that turns
    // them on again.
    SetBallActive(false);
    SetCeilingActive(false);
    _isDrag = true;
    block->SetPickup(true);
    UpdateLinkAll(true, 0);
    if (const SpawnedBlockMap::Entry* held = _spawnedBlocks.FindValue(block))
        _events.PublishPickedUp(held->pos);
    return _isDrag;
}

bool BlockManager::OnDragBlock(PuzzleBlock* block, engine::Vec3 position) {
    if (!block || !block->IsAlive())
        return false;
    const SpawnedBlockMap::Entry* stored = _spawnedBlocks.FindValue(block);
    GridPos from = stored ? stored->pos : GridPos{0, 0};
    const GridPos target = DragTargetCell(position);
    if (from == target)
        return _isDrag;
    // Each pass trades one cell along the axis with the longer way left, and a tie goes to the
    // vertical. From (0, 0) to (2, 1) the walk is (1, 0), (1, 1), (2, 1). The distance is never
    // zero here, because the walk ends on reaching the target.
    for (;;) {
        const GridPos d{target.x - from.x, target.y - from.y};
        GridPos step{0, 0};
        if (std::abs(d.x) > std::abs(d.y))
            step.x = d.x > 0 ? 1 : -1;
        else
            step.y = d.y >= 1 ? 1 : -1;
        const GridPos to{from.x + step.x, from.y + step.y};
        // A blocked step lets the block go; the rest of this report's walk is dropped so
        // that no later step can trade two blocks the player is not holding.
        if (!SwipeBlock(from, to) || to == target)
            break;
        from = to;
    }
    // The links are renewed once for the whole walk, not after each trade.
    UpdateLinkAll(true, 0);
    return _isDrag;
}

// A null or dead block skips only the pickup reset; the drag still ends, and the ball and ceiling
// still come back.
void BlockManager::OnReleaseBlock(PuzzleBlock* block) {
    _isDrag = false;
    SetBallActive(true);
    SetCeilingActive(true);
    if (block && block->IsAlive())
        block->SetPickup(false);
    UpdateLinkAll(true, 0);
    _events.PublishLetGo();
}

}  // namespace Scripts::BlockSystem
