/*
 * Plays a mediation SDK on timers: the start-up, loads, shows and banner changes are put off
 * through Later, and their results go out on the base class's event streams. A unit passes from
 * Load to FinishLoad, which marks it ready or reports a failure; Show uses that readiness up and
 * hands HouseAdScreen a card with callbacks that turn taps and the countdown into events. Request
 * numbers and the banner generation let timers that come too late recognise themselves and do
 * nothing. Loads succeed only once the start-up is over.
 */
#include "game/ads/HouseAdNetwork.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"

namespace Ads {

namespace {

constexpr float kDpToCanvas = 720.0f / HouseAdNetwork::kCanvasDp;

void RaiseLoaded(AdMediationSdk& sdk, const AdInfo& info) {
    switch (info.format) {
        case AdFormat::Interstitial:
            sdk.Interstitial().loaded.OnNext(info);
            break;
        case AdFormat::Rewarded:
            sdk.Rewarded().loaded.OnNext(info);
            break;
        case AdFormat::Banner:
            sdk.Banner().loaded.OnNext(info);
            break;
    }
}

void RaiseLoadFailed(AdMediationSdk& sdk, AdFormat format, const AdLoadFailure& failure) {
    switch (format) {
        case AdFormat::Interstitial:
            sdk.Interstitial().loadFailed.OnNext(failure);
            break;
        case AdFormat::Rewarded:
            sdk.Rewarded().loadFailed.OnNext(failure);
            break;
        case AdFormat::Banner:
            sdk.Banner().loadFailed.OnNext(failure);
            break;
    }
}

}  // namespace

void ReadFields(const engine::AssetReader& reader, HouseAdSettings& out) {
    reader.OptionalField("initSeconds", out.initSeconds);
    reader.OptionalField("loadSeconds", out.loadSeconds);
    reader.OptionalField("loadFailureRate", out.loadFailureRate);
    reader.OptionalField("interstitialSeconds", out.interstitialSeconds);
    reader.OptionalField("rewardedSeconds", out.rewardedSeconds);
    reader.OptionalField("bannerRefreshSeconds", out.bannerRefreshSeconds);
    reader.OptionalField("consentRegion", out.consentRegion);
    reader.OptionalField("seed", out.seed);
}

void ValidateAsset(const HouseAdSettings& settings, const engine::AssetReader& root) {
    const std::pair<float, const char*> times[] = {
        {settings.initSeconds, "initSeconds"},
        {settings.loadSeconds, "loadSeconds"},
        {settings.interstitialSeconds, "interstitialSeconds"},
        {settings.rewardedSeconds, "rewardedSeconds"},
        {settings.bannerRefreshSeconds, "bannerRefreshSeconds"},
    };
    // NaN would slip past a plain `seconds < 0`, so isfinite refuses it along with infinity.
    for (const auto& [seconds, field] : times)
        if (!std::isfinite(seconds) || seconds < 0)
            root.Fail(field, "expected a number of seconds, 0 or more");
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(settings.loadFailureRate >= 0 && settings.loadFailureRate <= 1))
        root.Fail("loadFailureRate", "expected a rate from 0 to 1");
}

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings)
    : settings_(settings), random_(static_cast<std::mt19937::result_type>(settings.seed)) {}

// Cancelling life_ drops the calls still waiting in Later, which hold a bare `this`. The screen
// holds such callbacks too, for clicks, rewards and closing, so it must not outlive the network.
HouseAdNetwork::~HouseAdNetwork() {
    life_.Cancel();
    // What it drew goes with it (a network replaced by another).
    if (HouseAdScreen* screen = screen_.Get())
        engine::Destroy(&screen->gameObject());
}

HouseAdScreen* HouseAdNetwork::Screen() const {
    return screen_.Get();
}

HouseAdScreen& HouseAdNetwork::EnsureScreen() {
    if (HouseAdScreen* screen = screen_.Get())
        return *screen;
    engine::GameObject& object = engine::GameObject::Create(HouseAdScreen::kObjectName);
    object.SurviveSceneLoad();
    HouseAdScreen& screen = object.AddComponent<HouseAdScreen>();
    screen_ = &screen;
    return screen;
}

// SetUpdate(true) keeps the delay on real time, so loads and the start-up go on while the game's
// time is stopped. The link to life_ ends the call with this network.
void HouseAdNetwork::Later(float seconds, std::function<void()> action) {
    engine::DelayedCall(seconds, std::move(action)).SetUpdate(true).SetLink(life_.Token());
}

// The draw starts at 0, so a rate of 0 never hits; at 0.1 a draw of 0.07 hits and 0.4 does not.
// Draws come from the seeded generator in the order the loads finish.
bool HouseAdNetwork::Rolls(float rate) {
    return std::uniform_real_distribution<float>(0, 1)(random_) < rate;
}

// Full-screen ads and the banner share one rotation: with 3 cards the picks go 0, 1, 2, 0. The
// list is built once, on first use, and GameCards never returns it empty, which the modulo relies
// on.
const HouseAdScreen::Card& HouseAdNetwork::NextCard() {
    if (cards_.empty())
        cards_ = HouseAdScreen::GameCards();
    return cards_[nextCard_++ % cards_.size()];
}

AdErrorInfo HouseAdNetwork::Error(int code, std::string codeName, std::string message) {
    AdErrorInfo error;
    error.code = code;
    error.codeName = std::move(codeName);
    error.message = message;
    error.waterfallName = "house";
    error.adLoadFailureInfo = "house: " + message;
    return error;
}

// --- start-up and consent ---

void HouseAdNetwork::InitializeSdk(std::optional<std::vector<std::string>> /*adUnits*/) {
    if (initRequested_)
        return;
    // Set at once, not when the start ends, so a second call during the delay or while the dialog
    // is open can't begin another start.
    initRequested_ = true;
    Later(settings_.initSeconds, [this] {
        // A stored refusal counts as set too, so it is not asked about again. With no answer
        // stored, the start waits in AskConsent for as long as the player takes.
        if (settings_.consentRegion && !IsUserConsentSet())
            AskConsent([this] { FinishStart(); });
        else
            FinishStart();
    });
}

void HouseAdNetwork::FinishStart() {
    // The flag goes up before the event, so a listener that checks IsInitialized or the
    // configuration sees the started state.
    initialized_ = true;
    OnSdkInitialized().OnNext();
}

SdkConfiguration HouseAdNetwork::GetSdkConfiguration() const {
    if (!initialized_)
        return {ConsentGeography::Unknown};
    return {settings_.consentRegion ? ConsentGeography::Gdpr : ConsentGeography::Other};
}

bool HouseAdNetwork::IsUserConsentSet() const {
    return engine::PlayerPrefs::HasKey(kConsentKey);
}

bool HouseAdNetwork::HasUserConsent() const {
    return engine::PlayerPrefs::GetInt(kConsentKey, 0) > 0;
}

bool HouseAdNetwork::IsConsentFlowShowing() const {
    const HouseAdScreen* screen = screen_.Get();
    return screen && screen->IsConsentShowing();
}

void HouseAdNetwork::ShowConsentFlowForExistingUser(std::function<void()> onCompleted) {
    AskConsent(std::move(onCompleted));
}

// Stores the answer before it calls `then`, because a caller may read it back there, as
// GDPR::ShowDynamic does with Consent(). A failed save is caught so that the start-up, which also
// waits on `then`, still goes on.
void HouseAdNetwork::AskConsent(std::function<void()> then) {
    EnsureScreen().ShowConsent([then = std::move(then)](bool accepted) {
        try {
            engine::PlayerPrefs::SetInt(kConsentKey, accepted ? 1 : 0);
            engine::PlayerPrefs::Save();
        } catch (const std::exception& e) {
            // The answer holds for this run; the next start asks again.
            engine::Log::Warning(std::string("the consent answer was not saved: ") + e.what());
        }
        if (then)
            then();
    });
}

// --- loads ---

void HouseAdNetwork::Load(const std::string& unit, AdFormat format) {
    Unit& state = units_[unit];
    state.format = format;
    // A second request while one is under way is absorbed: one answer serves both. A unit that is
    // already ready stays ready during a new load.
    if (state.loading)
        return;
    state.loading = true;
    const std::uint64_t request = nextRequest_++;
    loadRequests_[unit] = request;
    Later(settings_.loadSeconds, [this, unit, request] { FinishLoad(unit, request); });
}

// `request` ties a timer to its load. If a banner's unit is destroyed and created again while
// request 1 waits, loadRequests_ holds 2, so the first timer sees a mismatch and leaves without an
// event. After DestroyBanner alone it finds no entry.
void HouseAdNetwork::FinishLoad(const std::string& unit, std::uint64_t request) {
    auto found = loadRequests_.find(unit);
    if (found == loadRequests_.end() || found->second != request)
        return;
    // The request is closed before any event goes out, so a listener may ask for the next load
    // from inside loaded or loadFailed.
    loadRequests_.erase(found);
    Unit& state = units_[unit];
    state.loading = false;
    if (!initialized_ || Rolls(settings_.loadFailureRate)) {
        const char* why = initialized_ ? "no house ad to fill this unit" : "the SDK is not started";
        RaiseLoadFailed(*this, state.format, {unit, Error(204, "NoFill", why)});
        return;
    }
    state.ready = true;
    if (state.format == AdFormat::Banner && banner_ && banner_->unit == unit) {
        banner_->loaded = true;
        banner_->card = NextCard();
    }
    RaiseLoaded(*this, {unit, state.format, kNetworkName, "", 0});
}

void HouseAdNetwork::LoadInterstitial(const std::string& adUnit) {
    Load(adUnit, AdFormat::Interstitial);
}

bool HouseAdNetwork::IsInterstitialReady(const std::string& adUnit) const {
    auto it = units_.find(adUnit);
    return it != units_.end() && it->second.ready;
}

void HouseAdNetwork::LoadRewardedAd(const std::string& adUnit) {
    Load(adUnit, AdFormat::Rewarded);
}

bool HouseAdNetwork::IsRewardedAdReady(const std::string& adUnit) const {
    return IsInterstitialReady(adUnit);
}

// --- shows ---

void HouseAdNetwork::ShowInterstitial(const std::string& adUnit, const std::string& placement,
                                      const std::string& /*customData*/) {
    Show(adUnit, AdFormat::Interstitial, placement);
}

void HouseAdNetwork::ShowRewardedAd(const std::string& adUnit, const std::string& placement) {
    Show(adUnit, AdFormat::Rewarded, placement);
}

void HouseAdNetwork::Show(const std::string& unit, AdFormat format, const std::string& placement) {
    // The checks run inside the delayed call, so a failure too arrives after the request has
    // returned. Of two shows asked together for ready units, the first takes the screen and the
    // second gets displayFailed.
    Later(0, [this, unit, format, placement] {
        const AdInfo info{unit, format, kNetworkName, placement, 0};
        const bool rewarded = format == AdFormat::Rewarded;
        Unit& state = units_[unit];
        HouseAdScreen& screen = EnsureScreen();
        if (!state.ready || screen.IsAdShowing() || screen.IsConsentShowing()) {
            const AdDisplayFailure failure{info,
                                           Error(-23, "FullscreenAdNotReady",
                                                 state.ready ? "another full-screen ad is on screen"
                                                             : "the ad is not loaded")};
            if (rewarded)
                Rewarded().displayFailed.OnNext(failure);
            else
                Interstitial().displayFailed.OnNext(failure);
            return;
        }
        // One load is good for one show. The flag is cleared only after the refusals, so a unit
        // turned away because another ad was up can still be shown later.
        state.ready = false;
        auto onReward = [this, info] { Rewarded().rewardReceived.OnNext({info, {"coins", 1}}); };
        auto onClick = [this, info, rewarded] {
            if (rewarded)
                Rewarded().clicked.OnNext(info);
            else
                Interstitial().clicked.OnNext(info);
        };
        auto onClosed = [this, info, rewarded] {
            if (rewarded)
                Rewarded().hidden.OnNext(info);
            else
                Interstitial().hidden.OnNext(info);
        };
        screen.ShowAd(format, NextCard(),
                      rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds,
                      rewarded ? std::function<void()>(onReward) : std::function<void()>(), onClick,
                      onClosed);
        if (rewarded) {
            Rewarded().displayed.OnNext(info);
            Rewarded().revenuePaid.OnNext(info);
        } else {
            Interstitial().displayed.OnNext(info);
            Interstitial().revenuePaid.OnNext(info);
        }
    });
}

// --- the banner ---

void HouseAdNetwork::CreateBanner(const std::string& adUnit, BannerPosition position) {
    if (banner_)
        DestroyBanner(banner_->unit);
    banner_ = BannerState{};
    banner_->unit = adUnit;
    banner_->position = position;
    ++bannerGeneration_;
    units_[adUnit].ready = false;
    Load(adUnit, AdFormat::Banner);
}

void HouseAdNetwork::SetBannerExtraParameter(const std::string& /*adUnit*/,
                                             const std::string& /*key*/,
                                             const std::string& /*value*/) {
    // The house banner is adaptive whatever it is told.
}

void HouseAdNetwork::SetBannerBackgroundColor(const std::string& adUnit, engine::Color color) {
    if (banner_ && banner_->unit == adUnit) {
        banner_->background = color;
        PresentBanner();
    }
}

void HouseAdNetwork::StartBannerAutoRefresh(const std::string& adUnit) {
    if (!banner_ || banner_->unit != adUnit || banner_->refreshing)
        return;
    banner_->refreshing = true;
    RefreshBannerLater(bannerGeneration_);
}

void HouseAdNetwork::StopBannerAutoRefresh(const std::string& adUnit) {
    if (banner_ && banner_->unit == adUnit) {
        banner_->refreshing = false;
        ++bannerGeneration_;
    }
}

// Each timer carries the generation it was armed with and arms the next with the same number.
// Stopping, creating and destroying raise the counter: a timer armed at 4 finds 5 and ends its
// chain, so a stop and a new start within one interval leave a single chain running.
void HouseAdNetwork::RefreshBannerLater(std::uint64_t generation) {
    if (settings_.bannerRefreshSeconds <= 0)
        return;
    Later(settings_.bannerRefreshSeconds, [this, generation] {
        if (!banner_ || generation != bannerGeneration_ || !banner_->refreshing)
            return;
        // A hidden banner still moves on to the next card, but revenue is reported only while it
        // is shown.
        if (banner_->loaded) {
            banner_->card = NextCard();
            PresentBanner();
            if (banner_->shown)
                Banner().revenuePaid.OnNext({banner_->unit, AdFormat::Banner, kNetworkName, "", 0});
        }
        RefreshBannerLater(generation);
    });
}

void HouseAdNetwork::ShowBanner(const std::string& adUnit) {
    if (!banner_ || banner_->unit != adUnit)
        return;
    banner_->shown = true;
    PresentBanner();
}

// Draws the banner only when it is both wanted and loaded, so a colour or card that changes while
// it is hidden is kept and seen at the next ShowBanner.
void HouseAdNetwork::PresentBanner() {
    if (!banner_ || !banner_->shown || !banner_->loaded)
        return;
    const AdInfo info{banner_->unit, AdFormat::Banner, kNetworkName, "", 0};
    EnsureScreen().ShowBanner(banner_->card, banner_->background,
                              GetAdaptiveBannerHeight(-1) * kDpToCanvas, banner_->position,
                              [this, info] { Banner().clicked.OnNext(info); });
}

void HouseAdNetwork::HideBanner(const std::string& adUnit) {
    if (!banner_ || banner_->unit != adUnit)
        return;
    banner_->shown = false;
    if (HouseAdScreen* screen = screen_.Get())
        screen->HideBanner();
}

void HouseAdNetwork::DestroyBanner(const std::string& adUnit) {
    if (!banner_ || banner_->unit != adUnit)
        return;
    HideBanner(adUnit);
    // CreateBanner passes banner_->unit itself by reference, so banner_ may be reset only after
    // the last use of adUnit.
    loadRequests_.erase(adUnit);
    units_.erase(adUnit);
    banner_.reset();
    ++bannerGeneration_;
}

// A negative width stands for the canvas's own 320 dp, which gives the 50 dp height; from 600 dp
// up it is 90.
float HouseAdNetwork::GetAdaptiveBannerHeight(float widthDp) const {
    const float width = widthDp < 0 ? kCanvasDp : widthDp;
    return width >= 600 ? kTabletBannerDp : kPhoneBannerDp;
}

}  // namespace Ads
