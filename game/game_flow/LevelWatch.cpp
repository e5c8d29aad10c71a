#include "game/game_flow/LevelWatch.h"

#include <algorithm>

#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockManager.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/rewards/SaturatingCount.h"

namespace Main::Scripts::System {

namespace {

using ::Scripts::BlockSystem::BlockManager;
using ::Scripts::Player::BallManager;
using ::Scripts::Player::HpManager;

// What a counter holds now: its count and what arrived since without having been earned
// first (gems count when they arrive). Stops at the int limit.
int CounterValue(const ::Scripts::Player::ItemSweeper* sweeper) {
    if (!sweeper)
        return 0;
    const int unearned = std::max(0, sweeper->PendingValue() - sweeper->OwedValue());
    return ::Scripts::Player::SaturatingAdd(sweeper->Count(), unearned);
}

// The scene's manager of type T, or none in a scene without one.
template <class T>
T* Existing() {
    return T::IfRegistered();
}

}  // namespace

void LevelWatch::Begin() {
    *this = LevelWatch();
}

void LevelWatch::Sample() {
    if (const SceneProgressManager* flow = Existing<SceneProgressManager>()) {
        // Complete once what it earned is stored, so a run that stops there keeps it.
        if (flow->IsCompletionStored())
            _outcome = LevelOutcome::Complete;
        else if (flow->IsGameOver())
            _outcome = LevelOutcome::GameOver;
    }
    CountBreaks();
    ReadCounters();
    // Once the level's earnings are stored the power is back at its start for the next
    // level: the level's own power is the one it ended with.
    const SceneProgressManager* flow = Existing<SceneProgressManager>();
    const bool stored = flow && flow->IsCompletionStored();
    if (const BallManager* ball = Existing<BallManager>(); ball && !stored)
        _counts.power = ball->CurrentRank();
    if (const HpManager* hp = Existing<HpManager>())
        _counts.heartsLost = std::max(_counts.heartsLost, hp->MaxHp() - hp->CurrentHp());
}

void LevelWatch::CountBreaks() {
    const BlockManager* found = Existing<BlockManager>();
    if (!found)
        return;
    const BlockManager& field = *found;
    for (const auto& [pos, block] : field.SpawnedBlocks()) {
        if (block->IsBreak()) {
            if (_counted.Insert(block))
                ++_counts.blocksBroken;
        } else if (!_counted.Empty()) {
            _counted.Erase(block);
        }
    }
    _counts.deepestRow = std::min(_counts.deepestRow, field.CenterPoint().y);
}

std::size_t LevelWatch::BlockSet::SlotOf(const void* block) const {
    auto h = reinterpret_cast<std::uintptr_t>(block);
    h ^= h >> 17;
    h *= 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(h >> 32) & (_slots.size() - 1);
}

bool LevelWatch::BlockSet::Insert(const void* block) {
    if ((_count + 1) * 2 > _slots.size())
        Grow();
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = SlotOf(block);; slot = (slot + 1) & mask) {
        if (_slots[slot] == block)
            return false;
        if (!_slots[slot]) {
            _slots[slot] = block;
            ++_count;
            return true;
        }
    }
}

void LevelWatch::BlockSet::Erase(const void* block) {
    if (_count == 0)
        return;
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = SlotOf(block);
    while (_slots[slot] != block) {
        if (!_slots[slot])
            return;
        slot = (slot + 1) & mask;
    }
    // Close the gap: move up every later entry of the run that may sit in it.
    _slots[slot] = nullptr;
    --_count;
    for (std::size_t next = (slot + 1) & mask; _slots[next]; next = (next + 1) & mask) {
        const std::size_t home = SlotOf(_slots[next]);
        if (((next - home) & mask) >= ((next - slot) & mask)) {
            _slots[slot] = _slots[next];
            _slots[next] = nullptr;
            slot = next;
        }
    }
}

void LevelWatch::BlockSet::Grow() {
    std::vector<const void*> old = std::move(_slots);
    _slots.assign(std::max<std::size_t>(64, old.size() * 2), nullptr);
    _count = 0;
    for (const void* block : old)
        if (block)
            Insert(block);
}

void LevelWatch::ReadCounters() {
    const SceneProgressManager* found = Existing<SceneProgressManager>();
    if (!found)
        return;
    const SceneProgressManager& flow = *found;
    const int coins = CounterValue(flow.coinSweeper.Get());
    const int gems = CounterValue(flow.gemSweeper.Get());
    if (!_haveStartValues) {
        _haveStartValues = true;
        _coinsAtStart = coins;
        _gemsAtStart = gems;
    }
    // Gem experience starts again at every power step: count what was gained, not the
    // difference.
    // Counts are never negative, so the differences cannot overflow; the sum stops at
    // the int limit.
    _counts.coins = std::max(_counts.coins, coins - _coinsAtStart);
    if (gems > _gemsAtStart)
        _counts.gems = ::Scripts::Player::SaturatingAdd(_counts.gems, gems - _gemsAtStart);
    _gemsAtStart = gems;
}

}  // namespace Main::Scripts::System
