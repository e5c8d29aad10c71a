/*
 * Forwards a press to the ad manager with what a rewarded request needs: the callbacks, the
 * button, its cover and the token holder. Init sets up the holder and the click subscription;
 * OnClick reads the type, sound and filter at the time of the press, so changes made to them after
 * Init still count.
 */
#include "game/ads/RewardButton.h"

#include "engine/scene/GameObject.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"

void RewardButton::Awake() {
    if (engine::GameObject* cover = loadingCover.Get())
        cover->SetActive(false);
}

void RewardButton::Init(int rewardNum, Callback startAction, Callback endAction, Callback okAction,
                        Callback ngAction) {
    // Made before the button check, so Token() has a holder even when no button is set.
    _token = &gameObject().AddComponent<TokenObject>();
    engine::Button* clickable = button.Get();
    if (!clickable)
        return;
    // The lambda keeps its own copies of the callbacks, since Init's parameters are gone by the
    // time of a press.
    clickable->OnClickAsObservable()
        .Subscribe(
            [this, rewardNum, startAction, endAction, okAction, ngAction](const engine::Unit&) {
                OnClick(rewardNum, startAction, endAction, okAction, ngAction);
            })
        .AddTo(*this);
}

void RewardButton::OnClick(int rewardNum, const Callback& startAction, const Callback& endAction,
                           const Callback& okAction, const Callback& ngAction) {
    // Only whether the scene has sound is asked: a button plays where there is some.
    if (auto* audio = Scripts::Services::AudioManager::IfRegistered())
        audio->Play(pushSound, kPushSoundLimit, 1, 1, Scripts::Services::HapticType::None);
    if (type != Type::Reward)
        return;
    Ads::AdsManager::Instance().ShowRewardedAd(rewardNum, startAction, endAction, okAction,
                                               ngAction, button.Get(), loadingCover.Get(),
                                               _token.Get(), rewardFilterString);
}

// Without a button this reads as off.
bool RewardButton::Interactable() const {
    const engine::Button* clickable = button.Get();
    return clickable && clickable->Interactable();
}

void RewardButton::SetInteractable(bool interactable) {
    if (engine::Button* clickable = button.Get())
        clickable->SetInteractable(interactable);
}
