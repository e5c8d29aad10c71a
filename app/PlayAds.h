#pragma once
// What a person does about the game's consent dialog and its house ads during
// "deepdrop play", through the scripted finger only: answers the dialog of a first start
// (after a moment to read it) with the answer asked for, closes an interstitial once its
// close button is there, watches a rewarded ad until it pays and then closes it, and
// presses the reward button of every kRewardEvery-th level-complete screen, the first
// included (a paid reward restarts the interstitial countdown: always watching one would
// leave no interstitial to a run of short levels). It taps only when the finger has
// nothing else to do. It asks the ad manager's network for its screen and the level's
// flow for its level-complete screen rather than searching the scene each frame.

#include <cstdint>
#include <set>

#include "engine/input/ScriptedPointer.h"

namespace Ads {
class AdMediationSdk;
class HouseAdNetwork;
class HouseAdScreen;
}  // namespace Ads

namespace app {

class PlayAds {
  public:
    static constexpr int kReadFrames = 40;
    static constexpr int kTapFrames = 2;
    static constexpr int kRewardEvery = 3;

    explicit PlayAds(bool consent) : consent_(consent) {}

    // Before each frame. True while the dialog, an ad or a reward request has the screen:
    // the player then waits.
    bool Act(std::int64_t frame, engine::ScriptedPointer& finger);

    int ConsentAnswers() const { return consentAnswers_; }
    int AdsClosed() const { return adsClosed_; }
    int RewardRequests() const { return rewardRequests_; }

  private:
    // The house network's screen, once it made one (nullptr under another network).
    const Ads::HouseAdScreen* Screen();
    bool Tap(std::int64_t frame, engine::Vec2 at, engine::ScriptedPointer& finger);

    bool consent_;
    const Ads::AdMediationSdk* sdk_ = nullptr;
    const Ads::HouseAdNetwork* house_ = nullptr;
    std::int64_t dialogSince_ = -1;
    std::int64_t busyUntil_ = 0;
    // The reward buttons seen, by instance id: each is pressed once or never.
    std::set<std::int64_t> seen_;
    int consentAnswers_ = 0;
    int adsClosed_ = 0;
    int rewardRequests_ = 0;
};

}  // namespace app
