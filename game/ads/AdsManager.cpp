/*
 * Turns requests for ads into calls on the mediation SDK and turns the SDK's events back into game
 * state, sound and callbacks. InitAdsAsync has to run first: it subscribes the event handlers that
 * all later progress depends on. Loads go through LoadAd, which marks a unit as loading until a
 * loaded or failed event clears the mark. Shows are finished by events too, mostly the hidden one,
 * which also asks for the next load. The reward hooks belong to the latest request alone, so a new
 * request replaces those of the one before.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/Coroutines.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenFactory.h"
#include "game/ads/AttributionSDKProvider.h"
#include "game/ads/FaultInjectingAdNetwork.h"
#include "game/ads/TokenObject.h"
#include "game/audio/AudioManager.h"

// The rewarded flow (ShowRewardedAd):
//   1. the holder's token is reset; the holder's object becomes the link object, the
//      reward is not yet paid, the failure hook is the caller's;
//   2. load-start disables the button, shows the loading object and calls startAction;
//      load-end undoes both and calls endAction; the reward hook is the caller's (or
//      nothing), never empty;
//   3. load-start runs at once;
//   4. before the SDK is up, or with the unit not ready: failure, load-end, and stop
//      (no load is asked for on this path);
//   5. otherwise a 5-second timer (real time, tied to the holder's object) replaces any
//      earlier one: it cancels the holder's token;
//   6. the show task, on the holder's token: while the unit is not ready, load it and
//      wait until the load has answered; then show it with the placement;
//   7. a cancelled show task ends with load-end, failure, cleared hooks and
//      any-failed-load. A show task that ends normally leaves the rest to the SDK's
//      events: displayed (load-end), reward received (the reward), hidden (failure if
//      the reward was not paid: the player closed the ad early).

namespace Ads {

namespace {

// The outer pointer is never deleted, so no manager is destroyed during static destruction at
// exit, when services it uses may already be gone. Only Install destroys one.
std::unique_ptr<AdsManager>& Current() {
    static auto* manager = new std::unique_ptr<AdsManager>();
    return *manager;
}

// A reference into the loaded asset; the manager's constructor takes its settings by value and so
// works on its own copy.
const AdsManagerSettings& SettingsAsset() {
    return engine::Resources::Load<AdsManagerSettings>(AdsManager::kAssetName);
}

double RealNow() {
    return engine::Time::UnscaledTime();
}

// The manager serves whatever scene is up, and the boot scene has no sound: it stands
// aside where the scene has no audio manager.
Scripts::Services::AudioManager* SceneAudio() {
    return Scripts::Services::AudioManager::IfRegistered();
}

// The load-failure details are preferred, and the plain message stands in when there are none.
std::string ErrorText(const AdErrorInfo& error) {
    return error.adLoadFailureInfo.empty() ? error.message : error.adLoadFailureInfo;
}

}  // namespace

// A null `sdk` is replaced here, so `_sdk` is never null afterwards and the other methods use it
// without a check.
AdsManager::AdsManager(AdsManagerSettings settings, std::unique_ptr<AdMediationSdk> sdk)
    : _settings(std::move(settings)), _sdk(std::move(sdk)) {
    if (!_sdk) {
        // Until a runner installs one: an SDK that starts at once and never serves an ad.
        auto quiet = std::make_unique<FaultInjectingAdNetwork>();
        // With loads held, no unit becomes ready, so a rewarded request on this SDK takes the
        // immediate failure path.
        quiet->holdLoads = true;
        _sdk = std::move(quiet);
    }
}

AdsManager::~AdsManager() {
    // Tasks and delayed calls bound to the manager end while it is still whole.
    _life.Cancel();
    _doErrorTimer.Kill();
}

AdsManager& AdsManager::Instance() {
    if (!Current())
        Current() = std::make_unique<AdsManager>(SettingsAsset(), nullptr);
    return *Current();
}

AdsManager& AdsManager::Install(std::unique_ptr<AdMediationSdk> sdk) {
    return Install(SettingsAsset(), std::move(sdk));
}

AdsManager& AdsManager::Install(AdsManagerSettings settings, std::unique_ptr<AdMediationSdk> sdk) {
    // The old manager is destroyed before the new one is built, so two never run side by side.
    // References kept from an earlier Instance() dangle after this, and the new manager needs its
    // own InitAdsAsync.
    Current().reset();
    Current() = std::make_unique<AdsManager>(std::move(settings), std::move(sdk));
    return *Current();
}

// --- start-up ---

engine::Task<> AdsManager::InitAdsAsync(engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    // Handlers go in before InitializeSdk, because an SDK that reports from inside that call would
    // otherwise not be heard and the wait below would not end.
    RegisterHandlers();
    std::vector<std::string> units;
    auto add = [&units](const std::string& unit) {
        if (!unit.empty() && std::find(units.begin(), units.end(), unit) == units.end())
            units.push_back(unit);
    };
    for (const auto& unit : _settings.interstitialAdUnitIDs)
        add(unit);
    for (const auto& unit : _settings.rewardedAdUnitIDs)
        add(unit);
    add(_settings.bannerAdUnitID);
    _sdk->SetUserId(engine::Device::UniqueIdentifier());
    _sdk->SetVerboseLogging(false);
    if (units.empty())
        _sdk->InitializeSdk(std::nullopt);
    else
        _sdk->InitializeSdk(std::move(units));
    // Checked again because the token may have been cancelled while InitializeSdk ran.
    token.ThrowIfCancellationRequested();
    co_await engine::WaitUntil([this] { return _isInitialize; }, token);
}

void AdsManager::RegisterHandlers() {
    // A second subscription would deliver each event twice: one failed load would count as two and
    // wait 4 seconds instead of 2.
    if (_handlersRegistered)
        return;
    _handlersRegistered = true;
    AdMediationSdk& sdk = *_sdk;
    sdk.OnSdkInitialized()
        .Subscribe([this](const engine::Unit&) { OnSdkInitialized(); })
        .AddTo(_handlers);

    // The same handlers serve all three formats; where the format matters they find it from the
    // unit through KindOf.
    auto loaded = [this](const AdInfo& ad) { OnLoadedEvent(ad); };
    auto loadFailed = [this](const AdLoadFailure& f) { OnLoadFailedEvent(f); };
    auto displayFailed = [this](const AdDisplayFailure& f) { OnFailedToDisplayEvent(f); };
    auto displayed = [this](const AdInfo& ad) { OnDisplayedEvent(ad); };
    auto clicked = [this](const AdInfo& ad) { OnClickedEvent(ad); };
    auto hidden = [this](const AdInfo& ad) { OnHiddenEvent(ad); };
    auto revenue = [this](const AdInfo& ad) { OnAdRevenuePaidEvent(ad); };
    auto nothing = [](const AdInfo&) {};

    InterstitialEvents& i = sdk.Interstitial();
    i.loaded.Subscribe(loaded).AddTo(_handlers);
    i.loadFailed.Subscribe(loadFailed).AddTo(_handlers);
    i.displayFailed.Subscribe(displayFailed).AddTo(_handlers);
    i.displayed.Subscribe(displayed).AddTo(_handlers);
    i.clicked.Subscribe(clicked).AddTo(_handlers);
    i.hidden.Subscribe(hidden).AddTo(_handlers);
    i.revenuePaid.Subscribe(revenue).AddTo(_handlers);

    RewardedEvents& r = sdk.Rewarded();
    r.loaded.Subscribe(loaded).AddTo(_handlers);
    r.loadFailed.Subscribe(loadFailed).AddTo(_handlers);
    r.displayFailed.Subscribe(displayFailed).AddTo(_handlers);
    r.displayed.Subscribe(displayed).AddTo(_handlers);
    r.clicked.Subscribe(clicked).AddTo(_handlers);
    r.hidden.Subscribe(hidden).AddTo(_handlers);
    r.rewardReceived
        .Subscribe(
            [this](const AdRewardReceived& reward) { OnRewardedAdReceivedRewardEvent(reward); })
        .AddTo(_handlers);
    r.revenuePaid.Subscribe(revenue).AddTo(_handlers);

    BannerEvents& b = sdk.Banner();
    b.loaded.Subscribe(loaded).AddTo(_handlers);
    b.loadFailed.Subscribe(loadFailed).AddTo(_handlers);
    b.clicked.Subscribe(clicked).AddTo(_handlers);
    b.revenuePaid.Subscribe(revenue).AddTo(_handlers);
    b.expanded.Subscribe(nothing).AddTo(_handlers);
    b.collapsed.Subscribe(nothing).AddTo(_handlers);
}

// The event alone is not taken as success: the flag is set only if the SDK also reports itself
// initialised. It is never cleared, so a later InitAdsAsync finds it already true.
void AdsManager::OnSdkInitialized() {
    if (_sdk->IsInitialized())
        _isInitialize = true;
}

// --- loads ---

AdKind AdsManager::KindOf(const std::string& unit) const {
    auto in = [&unit](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), unit) != list.end();
    };
    // The order settles duplicates: a unit listed as both interstitial and rewarded is treated as
    // an interstitial everywhere.
    if (in(_settings.interstitialAdUnitIDs))
        return AdKind::Interstitial;
    if (in(_settings.rewardedAdUnitIDs))
        return AdKind::Rewarded;
    if (unit == _settings.bannerAdUnitID)
        return AdKind::Banner;
    return AdKind::None;
}

// True from the moment a load is asked for until its answer arrives. It looks up with find, so
// asking about an unknown unit adds no entry.
bool AdsManager::BeginLoad(const std::string& unit) const {
    auto it = _beginLoadAds.find(unit);
    return it != _beginLoadAds.end() && it->second;
}

int AdsManager::RetryAttempt(const std::string& unit) const {
    auto it = _retryAttemptAds.find(unit);
    return it == _retryAttemptAds.end() ? 0 : it->second;
}

void AdsManager::LoadAds() {
    std::vector<std::string> asked;
    // LoadAd's own loading mark would not be enough to skip duplicates: an SDK that answers inside
    // the call has already cleared it when the same unit comes up again.
    auto once = [&](const std::string& unit) {
        if (std::find(asked.begin(), asked.end(), unit) != asked.end())
            return;
        asked.push_back(unit);
        LoadAd(unit);
    };
    for (const auto& unit : _settings.interstitialAdUnitIDs)
        once(unit);
    for (const auto& unit : _settings.rewardedAdUnitIDs)
        once(unit);
    once(_settings.bannerAdUnitID);
}

void AdsManager::LoadAd(const std::string& unit) {
    if (unit.empty() || _beginLoadAds[unit])
        return;
    // Marked before the SDK is asked, so that an answer from inside the call clears the mark
    // instead of being overwritten by it.
    _beginLoadAds[unit] = true;
    switch (KindOf(unit)) {
        case AdKind::Interstitial:
            _sdk->LoadInterstitial(unit);
            break;
        case AdKind::Rewarded:
            // Runs for every rewarded load, including retries and the reload after an ad closes,
            // so the latest request's button stays disabled while its next ad loads.
            CallIfLinked(_onLoadStartReward);
            _sdk->LoadRewardedAd(unit);
            break;
        case AdKind::Banner:
            CreateBanner(unit);
            break;
        case AdKind::None:
            break;
    }
}

void AdsManager::CreateBanner(const std::string& unit) {
    _sdk->CreateBanner(unit, BannerPosition::BottomCenter);
    _sdk->SetBannerExtraParameter(unit, "adaptive_banner", "true");
    _sdk->SetBannerBackgroundColor(unit, engine::Color{1, 1, 1, 1});
    _sdk->StartBannerAutoRefresh(unit);
}

void AdsManager::OnLoadedEvent(const AdInfo& ad) {
    const std::string& unit = ad.adUnitIdentifier;
    _beginLoadAds[unit] = false;
    // The next failure starts again from the shortest wait.
    _retryAttemptAds[unit] = 0;
    switch (KindOf(unit)) {
        case AdKind::Rewarded:
            CallIfLinked(_onLoadEndReward);
            break;
        case AdKind::Banner:
            _sdk->ShowBanner(unit);
            break;
        case AdKind::Interstitial:
        case AdKind::None:
            break;
    }
}

void AdsManager::OnLoadFailedEvent(const AdLoadFailure& failure) {
    const std::string& unit = failure.adUnitIdentifier;
    engine::Log::Warning("ロード失敗:" + ErrorText(failure.error));
    // Clearing the mark lets the retry through LoadAd, and also ends the wait in
    // ShowRewardedWhenReadyAsync, which may ask again before the retry is due.
    _beginLoadAds[unit] = false;
    // The count goes up before the wait is computed: the first failure waits 2 seconds, the third
    // 8, the sixth and all later ones 64.
    const int n = ++_retryAttemptAds[unit];
    RetryLater(unit, std::pow(2.0, std::min(n, kMaxRetryExponent)));
    // Only interstitials report here; a rewarded request reports its failure from
    // RewardedFlowAsync, once it is cancelled.
    if (KindOf(unit) == AdKind::Interstitial)
        _onAnyFailedLoad.OnNext();
}

void AdsManager::RetryLater(const std::string& unit, double seconds) {
    // The unit is captured by value because the failure event it came from is gone when the delay
    // ends. A load begun in the meantime makes the retry a no-op, and the link to `_life` keeps it
    // from running on a destroyed manager.
    engine::DelayedCall(static_cast<float>(seconds), [this, unit] { LoadAd(unit); })
        .SetUpdate(true)
        .SetLink(_life.Token());
}

// --- interstitials ---

void AdsManager::ShowInterstitialAd(int idNumber) {
    // With an interval of 30, an ad that closed at 100 blocks requests until 130. The last time
    // starts at 0, so the first interstitial also waits for the clock itself to reach the
    // interval.
    if (RealNow() - _lastShowAdTime < _settings.interval || _isBeginShowAnyInterstitial)
        return;
    const auto& units = _settings.interstitialAdUnitIDs;
    if (!DEEPDROP_ASSERT(!units.empty(), "ShowInterstitialAd: the settings hold no interstitial"))
        return;
    const auto count = static_cast<int>(units.size());
    // The second modulo brings negative numbers into range: with 3 units, -1 gives (-1 + 3) % 3 =
    // 2 and 4 gives 1.
    const std::string& unit = units[static_cast<std::size_t>(((idNumber % count) + count) % count)];
    // Set before asking, so that an SDK answering from inside the call still clears it.
    _isBeginShowAnyInterstitial = true;
    _sdk->ShowInterstitial(unit, "", "");
}

// --- rewarded ads ---

void AdsManager::ShowRewardedAd(int idNumber, Callback startAction, Callback endAction,
                                Callback getRewardEvent, Callback failedRewardEvent,
                                engine::Button* button, engine::GameObject* loadingObject,
                                TokenObject* tokenObject, std::string rewardFilterString) {
    // Both checks come before any state changes, so a refused request leaves the previous one's
    // hooks and token alone.
    if (!DEEPDROP_ASSERT(tokenObject != nullptr,
                         "ShowRewardedAd needs the request's TokenObject (RewardButton::Init)"))
        return;
    const auto& units = _settings.rewardedAdUnitIDs;
    if (!DEEPDROP_ASSERT(!units.empty(), "ShowRewardedAd: the settings hold no rewarded unit"))
        return;

    // Reset before CancelToken() is read below, so the show task listens to this request's token.
    tokenObject->ResetToken();
    _linkObject = &tokenObject->gameObject();
    // Left over from an earlier paid ad, a true value would make OnHiddenEvent take an early close
    // for a finished one.
    _hasGottenReward = false;
    _onFailedReward = std::move(failedRewardEvent);

    // The hooks outlive this call and run again on later loads, so they hold Refs and test them
    // each time: a null or destroyed button or loading object is skipped.
    engine::Ref<engine::Button> buttonRef = button;
    engine::Ref<engine::GameObject> loadingRef = loadingObject;
    _onLoadStartReward = [buttonRef, loadingRef, start = std::move(startAction)] {
        if (engine::Button* b = buttonRef.Get())
            b->SetInteractable(false);
        if (engine::GameObject* l = loadingRef.Get())
            l->SetActive(true);
        if (start)
            start();
    };
    _onLoadEndReward = [buttonRef, loadingRef, end = std::move(endAction)] {
        if (engine::Button* b = buttonRef.Get())
            b->SetInteractable(true);
        if (engine::GameObject* l = loadingRef.Get())
            l->SetActive(false);
        if (end)
            end();
    };
    // Wrapped even when the caller gives no reward callback, because HasRewardRequest tests this
    // hook to tell whether a request exists.
    _onGetReward = [reward = std::move(getRewardEvent)] {
        if (reward)
            reward();
    };

    CallIfLinked(_onLoadStartReward);

    const auto count = static_cast<int>(units.size());
    const std::string unit = units[static_cast<std::size_t>(((idNumber % count) + count) % count)];
    // Failure is told before load-end here, while the cancelled path in RewardedFlowAsync does it
    // the other way round. The hooks stay set, so later events for a rewarded unit still reach
    // this caller.
    if (!_isInitialize || !IsAdReady(unit)) {
        CallIfLinked(_onFailedReward);
        CallIfLinked(_onLoadEndReward);
        return;
    }

    // Without this, the countdown of an earlier request on the same holder could cut this one
    // short.
    _doErrorTimer.Kill();
    engine::Ref<TokenObject> holder = tokenObject;
    // The timer is not stopped when the ad is shown; by then the show task has ended, so the
    // cancel changes nothing in this flow. The two links end it with the holder's object or with
    // the manager.
    _doErrorTimer = engine::DelayedCall(kRewardTimeoutSeconds,
                                        [holder] {
                                            if (TokenObject* t = holder.Get())
                                                t->Cancel();
                                        })
                        .SetUpdate(true)
                        .SetLink(tokenObject->gameObject())
                        .SetLink(_life.Token());

    // Nobody awaits the task; it deals with its own cancellation and reports through the hooks.
    RewardedFlowAsync(unit, std::move(rewardFilterString), tokenObject->CancelToken()).Forget();
}

engine::Task<> AdsManager::RewardedFlowAsync(std::string unit, std::string placement,
                                             engine::CancellationToken token) {
    bool canceled = false;
    // Only cancellation is caught and turned into a failed request; other exceptions pass through.
    try {
        co_await ShowRewardedWhenReadyAsync(unit, placement, token);
    } catch (const engine::OperationCanceledException&) {
        canceled = true;
    }
    // The manager itself going away cancels too; then there is nobody left to tell.
    if (!canceled || _life.IsCancellationRequested())
        co_return;
    CallIfLinked(_onLoadEndReward);
    CallIfLinked(_onFailedReward);
    // Cleared before the notification, so a listener that starts a new request from it keeps its
    // fresh hooks. A load answered late then finds no hooks to run.
    ClearRewardHooks();
    _onAnyFailedLoad.OnNext();
}

engine::Task<> AdsManager::ShowRewardedWhenReadyAsync(std::string unit, std::string placement,
                                                      engine::CancellationToken token) {
    // A failed load ends the wait as well, so the loop checks readiness and asks again until the
    // unit is ready or the token is cancelled. If a load is already under way, LoadAd does nothing
    // and the loop waits for that one. The lambda may refer to `unit` because it is a by-value
    // parameter kept in the coroutine's frame.
    while (!IsAdReady(unit)) {
        LoadAd(unit);
        co_await engine::WaitUntil([this, &unit] { return !BeginLoad(unit); }, token);
    }
    // A unit that is ready at once skips the loop, which makes this the only check of the token on
    // that path.
    token.ThrowIfCancellationRequested();
    _sdk->ShowRewardedAd(unit, placement);
}

// The gate for all reward hooks: an empty hook or a link object that is gone means nothing is
// called.
void AdsManager::CallIfLinked(const Callback& callback) const {
    if (callback && _linkObject)
        callback();
}

void AdsManager::ClearRewardHooks() {
    _onGetReward = nullptr;
    _onFailedReward = nullptr;
    _onLoadStartReward = nullptr;
    _onLoadEndReward = nullptr;
}

// --- what the SDK tells ---

void AdsManager::OnDisplayedEvent(const AdInfo& ad) {
    const AdKind kind = KindOf(ad.adUnitIdentifier);
    if (kind != AdKind::Interstitial && kind != AdKind::Rewarded)
        return;
    if (auto* audio = SceneAudio())
        audio->MuteForAds();
    SetFullScreenAd(true);
    // The ad now covers the screen, so the button and loading object return to normal behind it.
    if (kind == AdKind::Rewarded)
        CallIfLinked(_onLoadEndReward);
}

void AdsManager::OnFailedToDisplayEvent(const AdDisplayFailure& failure) {
    const std::string& unit = failure.ad.adUnitIdentifier;
    const AdErrorInfo& e = failure.error;
    engine::Log::Warning("ShowFail" + unit + "\n[Message]" + e.message + "\n[Code]" + e.codeName +
                         "\n[Waterfall]" + e.waterfallName.value_or("") + "\n[AdLoadFailureInfo]" +
                         e.adLoadFailureInfo + "\n[MediatedNetworkErrorMessage]" +
                         e.mediatedNetworkErrorMessage);
    switch (KindOf(unit)) {
        case AdKind::Interstitial:
            // Frees the next interstitial request at once; the last-ad time is untouched, since no
            // ad was seen.
            _isBeginShowAnyInterstitial = false;
            break;
        case AdKind::Rewarded:
            CallIfLinked(_onFailedReward);
            break;
        case AdKind::Banner:
        case AdKind::None:
            break;
    }
    // Loads the unit for the next request; one already loading is left alone.
    LoadAd(unit);
}

void AdsManager::OnClickedEvent(const AdInfo& /*ad*/) {}

void AdsManager::OnHiddenEvent(const AdInfo& ad) {
    const std::string& unit = ad.adUnitIdentifier;
    // The audio manager is looked up when the delay ends, not now, because the scene may have
    // changed by then.
    engine::DelayedCall(kUnmuteDelaySeconds,
                        [] {
                            if (auto* audio = SceneAudio())
                                audio->UpdateMute(kUnmuteFadeSeconds);
                        })
        .SetUpdate(true)
        .SetLink(_life.Token());
    const AdKind kind = KindOf(unit);
    if (kind == AdKind::Interstitial || kind == AdKind::Rewarded)
        SetFullScreenAd(false);
    // The shown ad is used up, so the next one is asked for. For a rewarded unit this runs the
    // load-start hook before a possible failure hook below.
    LoadAd(unit);
    switch (kind) {
        case AdKind::Interstitial:
            // Flag and time are updated before listeners are told, so one that asks for another
            // interstitial straight away is held back by the interval.
            _isBeginShowAnyInterstitial = false;
            _lastShowAdTime = RealNow();
            _onCloseInterstitial.OnNext();
            AttributionSDKProvider::InterstitialEvent(ad);
            break;
        case AdKind::Rewarded:
            // Relies on the reward event arriving before the hidden one; a close without it counts
            // as a failed request.
            if (!_hasGottenReward)
                CallIfLinked(_onFailedReward);
            break;
        case AdKind::Banner:
        case AdKind::None:
            break;
    }
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const AdRewardReceived& reward) {
    // Rewarded ads count for pacing too, so an interstitial does not follow directly on a paid
    // reward.
    _lastShowAdTime = RealNow();
    // Recorded and attributed before the link check: the ad was watched to its reward even if the
    // requesting object is gone, in which case only the callback and the notification are dropped.
    _hasGottenReward = true;
    AttributionSDKProvider::RewardEvent(reward.ad);
    if (!_linkObject)
        return;
    CallIfLinked(_onGetReward);
    _onAnyGetReward.OnNext();
}

void AdsManager::OnAdRevenuePaidEvent(const AdInfo& /*ad*/) {
    // What a revenue report would need; nothing is recorded.
    (void)_sdk->GetSdkConfiguration();
}

// --- readiness, the banner, pacing ---

bool AdsManager::IsAdReady(const std::string& unit) const {
    switch (KindOf(unit)) {
        case AdKind::Interstitial:
            return _isInitialize && _sdk->IsInterstitialReady(unit);
        case AdKind::Rewarded:
            return _isInitialize && _sdk->IsRewardedAdReady(unit);
        case AdKind::Banner:
            // True even before the SDK is initialised, unlike the other two kinds.
            return true;
        case AdKind::None:
            break;
    }
    return false;
}

// The banner is not considered, and an empty list does not hold the answer back once the SDK is
// up.
bool AdsManager::IsAllAdsReady() const {
    if (!_isInitialize)
        return false;
    for (const auto& unit : _settings.interstitialAdUnitIDs)
        if (!_sdk->IsInterstitialReady(unit))
            return false;
    for (const auto& unit : _settings.rewardedAdUnitIDs)
        if (!_sdk->IsRewardedAdReady(unit))
            return false;
    return true;
}

int AdsManager::GetAdaptiveBannerHeight() const {
    // The product is cut, not rounded: a height of 50 gives 112.5 and so 112.
    return static_cast<int>(_sdk->GetAdaptiveBannerHeight(-1) * kBannerHeightScale);
}

void AdsManager::HideBanner() {
    const std::string& unit = _settings.bannerAdUnitID;
    _sdk->HideBanner(unit);
    _sdk->StopBannerAutoRefresh(unit);
    // Destroyed last, since the calls above still address the banner by its unit. LoadAd creates
    // it anew.
    _sdk->DestroyBanner(unit);
}

// Restarts the interstitial interval from now without an ad having been shown.
void AdsManager::UpdateLastShowAdTime() {
    _lastShowAdTime = RealNow();
}

void AdsManager::SetFullScreenAd(bool showing) {
    // Listeners hear changes only, so a repeated event cannot pause or resume the game twice. The
    // flag is set before they are told, so reading it from a listener gives the new value.
    if (_isShowingFullScreenAd == showing)
        return;
    _isShowingFullScreenAd = showing;
    _onFullScreenAd.OnNext(showing);
}

}  // namespace Ads
