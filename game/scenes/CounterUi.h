#pragma once
// The item counters at the top of the screen: coins and stars on the left, the gem
// gauge with the power label on the right. Each counter gets its pivot, count text,
// flash, show/hide animator ("IsActive") and the particle attractor that flies its
// item's particles to it. The level setup then calls Init and SaveInitAndLoad.

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/DepthInfoManager.h"
#include "game/rewards/GemSweeper.h"
#include "game/rewards/ItemSweeper.h"

namespace Scenes {

struct RewardCounters {
    Scripts::Player::ItemSweeper* coin = nullptr;
    Scripts::Player::ItemSweeper* star = nullptr;
    Scripts::Player::GemSweeper* gem = nullptr;
};

struct CounterParticles {
    engine::ParticleSystem* coins = nullptr;
    engine::ParticleSystem* stars = nullptr;
    engine::ParticleSystem* gems = nullptr;
};

// The depth gauge along the right edge: the camera's (the ball's) depth and the
// ceiling's, each filled from the goal up to the surface.
Scripts::Player::DepthInfoManager& BuildDepthGauge(engine::RectTransform& hud);

// Builds the counters under `hud` (a screen canvas laid out for 720 x 1280); the
// particle systems given get the attractors. Needs the reward managers of
// BuildRewardWorld, whose earnings it connects (ConnectEarnings).
RewardCounters BuildCounters(engine::RectTransform& hud, const CounterParticles& particles);

// The coins CoinManager emits and the star StarManager's player wins count on their
// counters at once (ItemSweeper::Earn); the particles then fly in as presentation.
void ConnectEarnings(const RewardCounters& counters);

}  // namespace Scenes
