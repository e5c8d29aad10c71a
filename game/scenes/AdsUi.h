#pragma once
// Where the ads meet the game's scenes.
//
// The boot scene makes the interstitial countdown (one for the whole run: it survives
// scene loads): a small "Ad in N" badge under the top of the screen, shown for the last
// 5 seconds of each 120-second period. The game scene then plays it while a level is
// being played (from the first touch to the goal or the game over), so interstitials
// come during play and every scene load stops it.
//
// The game scene (BuildGameSceneAds, inside its builder) gets:
//   - the reward button on the level-complete screen, under "Next": a rewarded ad pays
//     kRewardCoins coins into the coin counter, saved at once (one reward per level);
//   - the offline guard with its dialog (OfflinePause);
//   - the level's attribution events (start at the first touch, complete at the goal);
//   - the pause under a full-screen ad: the time scale stands at 0 while one is up.
// The banner is the boot's (it loads every unit): it stays at the bottom centre.
//
// "InterstitialPreview", "RewardedPreview" and "BannerPreview" show the game scene with
// one house ad up, for looking at them headless.

namespace Main::Scripts::System {
class SceneProgressManager;
}
namespace Scripts::Player {
class ItemSweeper;
}

namespace Scenes {

inline constexpr int kRewardCoins = 50;
inline constexpr const char* kInterstitialPreviewScene = "InterstitialPreview";
inline constexpr const char* kRewardedPreviewScene = "RewardedPreview";
inline constexpr const char* kBannerPreviewScene = "BannerPreview";

void BuildInterstitialTimer();
void BuildGameSceneAds(Main::Scripts::System::SceneProgressManager& flow,
                       Scripts::Player::ItemSweeper* coinCounter);
void RegisterAdPreviewScenes();

}  // namespace Scenes
