#pragma once
// "RewardsPreview": the rewards on their own, for looking at them headless. Gems, coins
// and a star fly to their counters, damage numbers float off, and a ceiling hit breaks
// one of the three hearts beside the ball.

namespace Scenes {

inline constexpr const char* kRewardsPreviewScene = "RewardsPreview";

void RegisterRewardScenes();

}  // namespace Scenes
