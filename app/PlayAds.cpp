/*
 * Deals with consent dialogs, ads and the reward button during scripted play by tapping as a
 * player would. Act looks at them in that order on each call and returns true while one of them,
 * or a tap still under way, holds the frame. Taps go through Tap, which schedules them on the
 * caller's finger and keeps them from overlapping.
 */
#include "app/PlayAds.h"

#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HouseAdNetwork.h"
#include "game/ads/HouseAdScreen.h"
#include "game/ads/RewardButton.h"
#include "game/game_flow/SceneProgressManager.h"

namespace app {

namespace {

// Gives a point only for a button that can react to a tap; a button at x 40 and 100 wide gives x
// 90.
std::optional<engine::Vec2> CentreOf(const engine::Button* button) {
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable())
        return std::nullopt;
    const auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect)
        return std::nullopt;
    const engine::Rect r = rect->ScreenRect();
    return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
}

// The reward button of the level-complete screen while that screen is up.
RewardButton* ShownRewardButton() {
    using Main::Scripts::System::SceneProgressManager;
    const SceneProgressManager* flow = SceneProgressManager::IfRegistered();
    engine::GameObject* panel = flow ? flow->gameCompletePanel.Get() : nullptr;
    if (!panel || !panel->ActiveInHierarchy())
        return nullptr;
    return panel->GetComponentInChildren<RewardButton>();
}

}  // namespace

const Ads::HouseAdScreen* PlayAds::Screen() {
    const Ads::AdMediationSdk* sdk = &Ads::AdsManager::Instance().Sdk();
    // The cast is repeated only when the SDK object changes. With another kind of network house_
    // is null, and Act goes straight to the reward button.
    if (sdk != sdk_) {
        sdk_ = sdk;
        house_ = dynamic_cast<const Ads::HouseAdNetwork*>(sdk);
    }
    return house_ ? house_->Screen() : nullptr;
}

bool PlayAds::Tap(std::int64_t frame, engine::Vec2 at, engine::ScriptedPointer& finger) {
    if (frame < busyUntil_ || !finger.Idle())
        return false;
    finger.PressAt(frame + 1, at).ReleaseAt(frame + 1 + kTapFrames);
    // Called at frame 100, the press is at 101, the release at 101 + kTapFrames, and the next tap
    // is accepted from 103 + kTapFrames, two frames after the release.
    busyUntil_ = frame + 3 + kTapFrames;
    return true;
}

bool PlayAds::Act(std::int64_t frame, engine::ScriptedPointer& finger) {
    const Ads::HouseAdScreen* screen = Screen();
    if (screen && screen->IsConsentShowing()) {
        // Negative means no dialog was up at the last look. One first seen at frame 200 is not
        // answered before 200 + kReadFrames.
        if (dialogSince_ < 0)
            dialogSince_ = frame;
        const auto at = CentreOf(consent_ ? screen->AcceptButton() : screen->DeclineButton());
        if (at && frame - dialogSince_ >= kReadFrames && Tap(frame, *at, finger))
            ++consentAnswers_;
        return true;
    }
    dialogSince_ = -1;
    if (screen && screen->IsAdShowing()) {
        // A rewarded ad is closed only once its reward is earned; other formats may go as soon as
        // the close button shows.
        const bool done =
            screen->AdShowingFormat() != Ads::AdFormat::Rewarded || screen->IsRewardEarned();
        const auto at = screen->IsCloseShown() ? CentreOf(screen->CloseButton()) : std::nullopt;
        if (done && at && Tap(frame, *at, finger))
            ++adsClosed_;
        return true;
    }
    if (RewardButton* reward = ShownRewardButton()) {
        const engine::GameObject* cover = reward->loadingCover.Get();
        if (cover && cover->ActiveInHierarchy())
            return true;  // a request is being prepared
        const auto at = CentreOf(reward->button.Get());
        if (at && !seen_.count(reward->InstanceId())) {
            // The size counts the buttons already dealt with. With kRewardEvery at 3, the first,
            // fourth and seventh are tapped and those between are only recorded.
            if (seen_.size() % kRewardEvery != 0) {
                seen_.insert(reward->InstanceId());
            } else {
                // Recorded only when the tap was accepted, so a busy finger leaves the button to
                // be tried on a later frame.
                if (Tap(frame, *at, finger)) {
                    seen_.insert(reward->InstanceId());
                    ++rewardRequests_;
                }
                return true;
            }
        }
    }
    return frame < busyUntil_;
}

}  // namespace app
