/*
 * Accumulates frame time in one counter and derives the visible countdown from it. Update adds
 * time only while the timer is active, and both it and ResetTimer go through UpdateView, which
 * touches the text and the animator only when the whole-second value changes. Ad events subscribed
 * in Awake lead to ResetTimer, while a scene change only clears the active flag and leaves the
 * count where it was.
 */
#include "game/ads/InterstitialTimer.h"

#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/ads/AdsManager.h"

namespace Ads {

InterstitialTimer* InterstitialTimer::Main() {
    if (InterstitialTimer* timer = main_.Get())
        return timer;
    main_ = engine::World::FindObjectOfType<InterstitialTimer>(true);
    return main_.Get();
}

void InterstitialTimer::Awake() {
    _sceneLoads = engine::SceneManager::AddActiveSceneChanged(
        [this](const engine::SceneInfo&, const engine::SceneInfo&) { _isActive = false; });
    AdsManager& ads = AdsManager::Instance();
    ads.OnAnyGetReward().Subscribe([this](const engine::Unit&) { ResetTimer(); }).AddTo(*this);
    ads.OnCloseInterstitial().Subscribe([this](const engine::Unit&) { ResetTimer(); }).AddTo(*this);
    gameObject().SurviveSceneLoad();
}

void InterstitialTimer::OnDestroy() {
    // The scene-change callback captures this, so it has to be removed before the object is gone.
    engine::SceneManager::RemoveActiveSceneChanged(_sceneLoads);
}

void InterstitialTimer::ResetTimer() {
    _timer = 0;
    UpdateView();
}

void InterstitialTimer::Update() {
    if (!_isActive)
        return;
    _timer += _scaleMode == TimeScaleMode::Normal ? engine::Time::DeltaTime()
                                                  : engine::Time::UnscaledDeltaTime();
    if (_timer >= static_cast<float>(timeSpan)) {
        _timer = 0;
        UpdateView();
        AdsManager::Instance().ShowInterstitialAd(0);
    }
    UpdateView();
}

void InterstitialTimer::UpdateView() {
    // With timeSpan 120 and viewTime 5, an elapsed 114.9 gives 120 - 114 = 6 and stays hidden;
    // 115.0 gives 5 and is shown.
    const int remaining = timeSpan - static_cast<int>(std::floor(_timer));
    if (remaining == _beginTime)
        return;
    _beginTime = remaining;
    if (engine::UiText* text = timeViewer.Get())
        text->SetText(std::to_string(remaining));
    const bool show = viewTime >= remaining;
    if (show == _isShow)
        return;
    _isShow = show;
    if (engine::Animator* a = animator.Get())
        a->SetBool(kIsActive, show);
}

}  // namespace Ads
