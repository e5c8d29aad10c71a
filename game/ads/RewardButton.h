#pragma once
// A button that starts the rewarded-ad flow (AdsManager::ShowRewardedAd) with the
// caller's callbacks: okAction when the reward is paid, ngAction when the request fails
// or the ad is closed early; while the ad is being prepared the button is off and the
// loading cover shown. Each click plays the push sound first; a UseTicket button does
// only that. Init gives the button its holder (a TokenObject on the button's object) and
// its click handler: call it once, as each call adds another of both. Main thread only.

#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "game/ads/TokenObject.h"

class RewardButton final : public engine::Component {
  public:
    enum class Type { Reward = 0, UseTicket = 1 };
    using Callback = std::function<void()>;

    static constexpr float kPushSoundLimit = 0.025f;

    // --- scene settings ---
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> loadingCover;
    engine::AudioClipPtr pushSound;
    Type type = Type::Reward;
    std::string rewardFilterString;

    void Init(int rewardNum, Callback startAction, Callback endAction, Callback okAction,
              Callback ngAction);

    bool Interactable() const;
    void SetInteractable(bool interactable);
    void SetActive(bool active) { gameObject().SetActive(active); }
    bool GetActive() const { return gameObject().ActiveSelf(); }

    TokenObject* Token() const { return _token.Get(); }

  protected:
    void Awake() override;

  private:
    void OnClick(int rewardNum, const Callback& startAction, const Callback& endAction,
                 const Callback& okAction, const Callback& ngAction);

    engine::Ref<TokenObject> _token;
};
