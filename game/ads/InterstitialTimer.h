#pragma once
// The interstitial countdown: while active it counts game time (or real time) and asks
// the ad manager for interstitial 0 each time `timeSpan` seconds have passed (the manager
// may refuse by its pacing; the count simply starts again). Once at most `viewTime`
// whole seconds remain it shows them, through the animator's bool "IsActive".
//
// One object for the whole run: it survives scene loads, and every scene load stops it
// (a screen that wants the countdown plays it again). A paid reward or a closed
// interstitial restarts the full period. Main is the one in the scene when none was set.
// Main thread only.

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiText.h"

namespace Ads {

enum class TimeScaleMode { Normal = 0, Unscaled = 1 };

class InterstitialTimer final : public engine::Component {
  public:
    static constexpr const char* kIsActive = "IsActive";

    // The timer: the one set, else the scene's (inactive ones included), else nullptr.
    static InterstitialTimer* Main();
    static void SetMain(InterstitialTimer* timer) { main_ = timer; }

    // --- scene settings ---
    int viewTime = 5;
    engine::Ref<engine::UiText> timeViewer;
    engine::Ref<engine::Animator> animator;
    int timeSpan = 120;

    void SetTimeSpan(int seconds) { timeSpan = seconds; }
    void Play() { _isActive = true; }
    void Pause() { _isActive = false; }
    // The count back to 0, and the display with it.
    void ResetTimer();

    TimeScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(TimeScaleMode mode) { _scaleMode = mode; }

    bool IsActive() const { return _isActive; }
    bool IsShow() const { return _isShow; }
    int BeginTime() const { return _beginTime; }
    float Elapsed() const { return _timer; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void UpdateView();

    static inline engine::Ref<InterstitialTimer> main_;

    bool _isShow = false;
    float _timer = 0;
    int _beginTime = 0;
    bool _isActive = false;
    TimeScaleMode _scaleMode = TimeScaleMode::Normal;
    std::uint64_t _sceneLoads = 0;
};

}  // namespace Ads
