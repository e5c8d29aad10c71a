#pragma once
// The game's ads: full-screen interstitials, rewarded ads and one banner, over an ad
// mediation SDK (AdMediationSdk.h). It owns the units (the "AdsManager" settings asset),
// starts the SDK, keeps each unit's loading and retry state, retries failed loads after
// 2^min(n, 6) seconds of real time (n failures in a row, counted back to 0 only by a
// load that succeeds), paces interstitials by `interval` seconds of real time since the
// last full-screen ad ended, runs the rewarded flow with the caller's callbacks, mutes the
// game's sound while a full-screen ad is up and tells the attribution provider of shown
// interstitials and paid rewards.
//
// One instance serves the whole process and survives scene changes: Instance() makes it
// on first use from the settings asset and the SDK a runner installed (Install), or a
// quiet fault-injecting one that starts at once and answers no load. Tests make their
// own with the constructor, or install one.
//
// A reward request's callbacks belong to its link object (the holder's scene object):
// once that object is gone (a scene change) they are dropped without a word, so no
// callback reaches a destroyed button. Every delayed call runs on real time, untouched
// by the game's time scale. Main thread only; the SDK's events arrive there too.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/ads/AdMediationSdk.h"
#include "game/ads/AdsManagerSettings.h"

class TokenObject;

namespace Ads {

enum class AdKind { None, Interstitial, Rewarded, Banner };

class AdsManager final : public engine::LifetimeOwner {
  public:
    using Callback = std::function<void()>;

    static constexpr const char* kAssetName = "AdsManager";
    static constexpr int kMaxRetryExponent = 6;
    static constexpr float kRewardTimeoutSeconds = 5;
    static constexpr float kUnmuteDelaySeconds = 0.5f;
    static constexpr float kUnmuteFadeSeconds = 0.5f;
    static constexpr float kBannerHeightScale = 2.25f;

    AdsManager(AdsManagerSettings settings, std::unique_ptr<AdMediationSdk> sdk);
    ~AdsManager() override;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // --- the process's manager ---
    static AdsManager& Instance();
    // Replaces the process's manager with one on `sdk` and the settings asset (or the
    // given settings). The old manager and everything it scheduled go.
    static AdsManager& Install(std::unique_ptr<AdMediationSdk> sdk);
    static AdsManager& Install(AdsManagerSettings settings, std::unique_ptr<AdMediationSdk> sdk);

    // --- start-up ---
    // Registers the SDK's events (once per manager), starts the SDK with every distinct
    // unit and waits, frame by frame, until it says it is initialised. Cancelled by the
    // token, before or during the wait.
    engine::Task<> InitAdsAsync(engine::CancellationToken token);

    // --- loads ---
    // Every distinct unit: the interstitials, the rewarded ads, then the banner.
    void LoadAds();
    // Ignored for an empty unit and for a unit already loading. A banner unit creates the
    // banner, which shows once loaded.
    void LoadAd(const std::string& unit);

    // --- shows ---
    // Interstitial number idNumber (modulo the list), unless one ended less than
    // `interval` ago or one is already being shown. Whether it is loaded is the SDK's to
    // say: an unloaded one fails to display, and is then loaded for the next request.
    void ShowInterstitialAd(int idNumber);
    // The rewarded flow for rewarded unit idNumber (modulo the list): see AdsManager.cpp.
    // `button` is made non-interactable and `loadingObject` shown while the ad is being
    // prepared; `tokenObject` (required) is the request's cancellation holder, and its
    // object the request's link object; `rewardFilterString` is the placement.
    void ShowRewardedAd(int idNumber, Callback startAction, Callback endAction,
                        Callback getRewardEvent, Callback failedRewardEvent, engine::Button* button,
                        engine::GameObject* loadingObject, TokenObject* tokenObject,
                        std::string rewardFilterString);

    // --- readiness ---
    // An interstitial or rewarded unit: initialised and the SDK has it loaded; any other
    // text: whether it is the banner unit.
    bool IsAdReady(const std::string& unit) const;
    bool IsAllAdsReady() const;

    // --- the banner ---
    // The SDK's adaptive height for the full screen width, times 2.25, truncated.
    int GetAdaptiveBannerHeight() const;
    // Hides the banner, stops its refresh and destroys it.
    void HideBanner();

    void UpdateLastShowAdTime();

    // --- settings ---
    const std::vector<std::string>& InterstitialAdUnitIDs() const {
        return _settings.interstitialAdUnitIDs;
    }
    const std::vector<std::string>& RewardedAdUnitIDs() const {
        return _settings.rewardedAdUnitIDs;
    }
    const std::string& BannerAdUnitID() const { return _settings.bannerAdUnitID; }
    float Interval() const { return _settings.interval; }
    // By membership, in this order: interstitial, rewarded, banner.
    AdKind KindOf(const std::string& unit) const;

    // --- runtime state, for bindings and tests ---
    bool IsInitialize() const { return _isInitialize; }
    bool IsBeginShowAnyInterstitial() const { return _isBeginShowAnyInterstitial; }
    bool HasGottenReward() const { return _hasGottenReward; }
    double LastShowAdTime() const { return _lastShowAdTime; }
    bool BeginLoad(const std::string& unit) const;
    int RetryAttempt(const std::string& unit) const;
    engine::GameObject* LinkObject() const { return _linkObject.Get(); }
    // The current reward request has hooks (the four are set and cleared together).
    bool HasRewardRequest() const { return static_cast<bool>(_onGetReward); }

    // --- hooks for any listener ---
    engine::Observable<engine::Unit> OnAnyFailedLoad() const { return _onAnyFailedLoad; }
    engine::Observable<engine::Unit> OnAnyGetReward() const { return _onAnyGetReward; }
    engine::Observable<engine::Unit> OnCloseInterstitial() const { return _onCloseInterstitial; }
    // True when a full-screen ad comes up, false when it goes: the game scene pauses under
    // it, as a phone's game does while an ad's own screen is in front.
    engine::Observable<bool> OnFullScreenAd() const { return _onFullScreenAd; }
    bool IsShowingFullScreenAd() const { return _isShowingFullScreenAd; }

    AdMediationSdk& Sdk() const { return *_sdk; }
    engine::CancellationToken GetCancellationTokenOnDestroy() const override {
        return _life.Token();
    }

  private:
    void RegisterHandlers();
    void CreateBanner(const std::string& unit);
    void RetryLater(const std::string& unit, double seconds);
    void CallIfLinked(const Callback& callback) const;
    void ClearRewardHooks();
    void SetFullScreenAd(bool showing);
    engine::Task<> RewardedFlowAsync(std::string unit, std::string placement,
                                     engine::CancellationToken token);
    engine::Task<> ShowRewardedWhenReadyAsync(std::string unit, std::string placement,
                                              engine::CancellationToken token);

    void OnSdkInitialized();
    void OnLoadedEvent(const AdInfo& ad);
    void OnLoadFailedEvent(const AdLoadFailure& failure);
    void OnFailedToDisplayEvent(const AdDisplayFailure& failure);
    void OnDisplayedEvent(const AdInfo& ad);
    void OnClickedEvent(const AdInfo& ad);
    void OnHiddenEvent(const AdInfo& ad);
    void OnRewardedAdReceivedRewardEvent(const AdRewardReceived& reward);
    void OnAdRevenuePaidEvent(const AdInfo& ad);

    AdsManagerSettings _settings;
    std::unique_ptr<AdMediationSdk> _sdk;
    engine::CancellationTokenSource _life;
    engine::CompositeDisposable _handlers;
    bool _handlersRegistered = false;

    std::map<std::string, bool> _beginLoadAds;
    std::map<std::string, int> _retryAttemptAds;
    double _lastShowAdTime = 0;
    bool _isBeginShowAnyInterstitial = false;
    bool _isInitialize = false;
    bool _hasGottenReward = false;
    bool _isShowingFullScreenAd = false;

    engine::Ref<engine::GameObject> _linkObject;
    Callback _onGetReward;
    Callback _onFailedReward;
    Callback _onLoadStartReward;
    Callback _onLoadEndReward;
    engine::Tween _doErrorTimer;

    engine::Subject<engine::Unit> _onAnyFailedLoad;
    engine::Subject<engine::Unit> _onAnyGetReward;
    engine::Subject<engine::Unit> _onCloseInterstitial;
    engine::Subject<bool> _onFullScreenAd;
};

}  // namespace Ads
