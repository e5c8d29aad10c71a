#pragma once
// The world side of the rewards, built from the generated art: the floating-text
// templates (in WorldTextType order), the collectable coin and the star, and the
// particle systems of gems, coins, stars and the ball's hits. Building the effects also
// hands them to their managers.

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "game/rewards/Coin.h"
#include "game/rewards/Star.h"
#include "game/rewards/WorldText.h"

namespace Scenes {

inline constexpr const char* kCoinTemplateName = "Coin";
inline constexpr const char* kStarTemplateName = "Star";

std::vector<engine::ComponentTemplate<Scripts::Player::WorldText>> MakeWorldTextTemplates();
engine::ComponentTemplate<Scripts::Player::Coin> MakeCoinTemplate();
engine::ComponentTemplate<Scripts::Player::Star> MakeStarTemplate();

// The item particles; each flies to its counter once the counters are built.
struct RewardEffects {
    engine::ParticleSystem* gems = nullptr;
    engine::ParticleSystem* coins = nullptr;
    engine::ParticleSystem* stars = nullptr;
};

// Builds every effect and template above into the scene and sets the managers up:
// WorldTextManager, GemManager, CoinManager, StarManager, BallEffectsManager.
RewardEffects BuildRewardWorld();

}  // namespace Scenes
