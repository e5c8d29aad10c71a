/*
 * Turns three field events into calls on the reward managers: hits show numbers, broken blocks pay
 * gems and coins, and goal events pay coins and may emit a star. The handlers hold the managers as
 * Ref and ask for them again at each event, so a manager that is gone by then is passed over. The
 * subscriptions are tied to the field.
 */
#include "game/rewards/FieldRewards.h"

#include <string>

#include "engine/core/Random.h"
#include "game/block_field/BlockManager.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/GemManager.h"
#include "game/rewards/StarManager.h"
#include "game/rewards/WorldTextManager.h"

namespace Scripts::Player {

namespace {

constexpr float kDamageTextSize = 3;
// A hit's number starts above where the ball struck and rises, clear of the blocks'
// strength numbers (in their lower-right corners).
constexpr engine::Vec3 kDamageTextLift{0, 0.45f, -1};

void ShowDamage(WorldTextManager& texts, const BlockSystem::BlockHit& hit) {
    // A random sideways and upward speed lets numbers from quick hits on one spot drift apart.
    const engine::Vec3 velocity{engine::Random::Range(-1.0f, 1.0f),
                                engine::Random::Range(3.0f, 5.0f), 0};
    texts.ShowMessage(WorldTextType::Damage, std::to_string(hit.damage), kDamageTextSize,
                      hit.point + kDamageTextLift, {velocity, 0.5f},
                      {0.2f, 0.25f, engine::Ease::Linear});
}

}  // namespace

void ConnectFieldRewards(BlockSystem::BlockManager& field) {
    engine::Ref<GemManager> gems = GemManager::Instance();
    engine::Ref<CoinManager> coins = CoinManager::Instance();
    engine::Ref<StarManager> stars = StarManager::Instance();
    engine::Ref<WorldTextManager> texts = WorldTextManager::Instance();
    // All or nothing: with one manager missing, no event is connected at all, so the managers must
    // exist before this call.
    if (!gems || !coins || !stars || !texts)
        return;
    const BlockSystem::FieldEvents& events = field.Events();
    events.OnBlockHit()
        .Subscribe([texts](const BlockSystem::BlockHit& hit) {
            if (WorldTextManager* shown = texts.Get())
                ShowDamage(*shown, hit);
        })
        .AddTo(field);
    events.OnBlockBroken()
        .Subscribe([gems, coins](const BlockSystem::BlockBroken& broken) {
            if (GemManager* g = gems.Get(); g && broken.experience > 0)
                g->PlayEffect(broken.position, broken.experience);
            if (CoinManager* c = coins.Get(); c && broken.coins > 0)
                c->PlayCoinEffect(broken.position, broken.coins);
        })
        .AddTo(field);
    events.OnGoalBroken()
        .Subscribe([coins, stars](const BlockSystem::GoalBroken& goal) {
            // Coins are paid for a goal event whatever isGoal says; only the star depends on it.
            if (CoinManager* c = coins.Get())
                c->PlayCoinEffect(goal.position, goal.coins);
            if (StarManager* s = stars.Get(); s && goal.isGoal)
                s->EmitStar(goal.position);
        })
        .AddTo(field);
}

}  // namespace Scripts::Player
