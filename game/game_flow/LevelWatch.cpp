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
            if (_counted.insert(block).second)
                ++_counts.blocksBroken;
        } else {
            _counted.erase(block);
        }
    }
    _counts.deepestRow = std::min(_counts.deepestRow, field.CenterPoint().y);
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
