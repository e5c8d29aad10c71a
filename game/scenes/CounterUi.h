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

// Where the HUD's pieces sit, canvas units from the top corners of the safe area: the
// coin and star counters down the left, the gem counter and the settings button along the
// top right, the level text right of the star counter. Nothing overlaps whatever the
// counts and the level (long numbers shrink to fit their boxes).
namespace HudLayout {
inline constexpr float kMargin = 14;
inline constexpr float kRowHeight = 64;
inline constexpr float kRowGap = 10;
inline constexpr engine::Vec2 kCounterSize{230, kRowHeight};
inline constexpr engine::Vec2 kGemSize{270, kRowHeight};
inline constexpr engine::Vec2 kSettingsSize{kRowHeight, kRowHeight};
inline constexpr engine::Vec2 kCoinAt{kMargin, -kMargin};
inline constexpr engine::Vec2 kStarAt{kMargin, -kMargin - kRowHeight - kRowGap};
inline constexpr engine::Vec2 kSettingsAt{-kMargin, -kMargin};
inline constexpr engine::Vec2 kGemAt{-kMargin - kRowHeight - 12, -kMargin};
// The level text: from right of the star counter to the right margin, on its row.
inline constexpr float kLevelLeft = kMargin + kCounterSize.x + 12;
// The top band the counters take, which the field is kept out of.
inline constexpr float kBandHeight = kMargin + 2 * kRowHeight + kRowGap + kMargin;
// The strip kept along the bottom of the screen for the banner ad (the house banner's
// height): the field is seen above it.
inline constexpr float kBannerStripHeight = 112;
// How far below the band "POWER UP!" starts, over the middle of the field.
inline constexpr float kPowerUpDrop = 140;
}  // namespace HudLayout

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
// ceiling's, each filled from the goal up to the surface, with a ball and a ceiling icon
// riding their bars and the goal's flag at the bottom.
Scripts::Player::DepthInfoManager& BuildDepthGauge(engine::RectTransform& hud);

// Builds the counters under `hud` (a screen canvas laid out for 720 x 1280); the
// particle systems given get the attractors.
RewardCounters BuildCounters(engine::RectTransform& hud, const CounterParticles& particles);

}  // namespace Scenes
