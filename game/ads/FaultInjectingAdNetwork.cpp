/*
 * Plays an ad network in memory, with failures switched on through its faults. Requests are
 * written to a journal, then loads and shows are answered through delayed calls that raise the
 * signals a real network would. A unit moves from pending to loaded when its load succeeds, and
 * from loaded to showing when its show succeeds; Hide ends the show. The driver of the scenario
 * decides when a reward is paid, an ad is closed or the consent form is answered. Loads can also
 * be held back and answered by hand.
 */
#include "game/ads/FaultInjectingAdNetwork.h"

#include <algorithm>
#include <stdexcept>

#include "engine/tween/TweenFactory.h"

namespace Ads {

// The delayed calls capture this object and are linked to this token, so cancelling it keeps them
// from running on a destroyed network.
FaultInjectingAdNetwork::~FaultInjectingAdNetwork() {
    life_.Cancel();
}

// Counts journal entries that begin with the prefix: searching backwards from position 0 can match
// only at the start. "Load" counts both "LoadInterstitial a" and "LoadRewardedAd b", so pass a
// longer prefix to tell them apart.
int FaultInjectingAdNetwork::Count(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(journal_.begin(), journal_.end(),
                      [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

void FaultInjectingAdNetwork::Later(float seconds, std::function<void()> action) {
    engine::DelayedCall(seconds, std::move(action)).SetUpdate(true).SetLink(life_.Token());
}

AdErrorInfo FaultInjectingAdNetwork::Error(int code, std::string codeName, std::string message) {
    AdErrorInfo error;
    error.code = code;
    error.codeName = std::move(codeName);
    // Copied, not moved, because the next line still reads the message.
    error.message = message;
    error.adLoadFailureInfo = "fault injected: " + message;
    return error;
}

// --- start-up and consent ---

void FaultInjectingAdNetwork::SetUserId(std::string userId) {
    journal_.push_back("SetUserId " + userId);
}

void FaultInjectingAdNetwork::SetVerboseLogging(bool enabled) {
    journal_.push_back(std::string("SetVerboseLogging ") + (enabled ? "on" : "off"));
}

// The journal entry comes before the faults, so a start that throws is still counted. While the
// consent form is open the start is only noted, and Answer reports it later.
void FaultInjectingAdNetwork::InitializeSdk(std::optional<std::vector<std::string>> adUnits) {
    std::string entry = "InitializeSdk";
    if (!adUnits)
        entry += " without units";
    else
        for (const auto& unit : *adUnits)
            entry += " " + unit;
    journal_.push_back(entry);
    if (faults.startThrows)
        throw std::runtime_error("the ad SDK refused to start");
    if (faults.neverInitialize || consentShowing_)
        return;
    ReportInitialized();
}

void FaultInjectingAdNetwork::ReportInitialized() {
    // Set before the signal, so a handler that calls Answer does not cause a second report.
    initialized_ = true;
    OnSdkInitialized().OnNext();
}

SdkConfiguration FaultInjectingAdNetwork::GetSdkConfiguration() const {
    return {geography};
}

// Calls nothing back by itself: the callback waits until Answer is called, and an open form also
// holds back the report of a start.
void FaultInjectingAdNetwork::ShowConsentFlowForExistingUser(std::function<void()> onCompleted) {
    journal_.push_back("ShowConsentFlowForExistingUser");
    consentShowing_ = true;
    consentDone_ = std::move(onCompleted);
}

void FaultInjectingAdNetwork::Answer(bool consent) {
    userConsent = consent;
    consentShowing_ = false;
    // The member is emptied before the call, so a callback that opens the form again can store a
    // new callback without losing it.
    if (auto done = std::exchange(consentDone_, nullptr))
        done();
    // Catches up on a start requested while the form was open; the journal tells whether there was
    // one. Without such a request, answering the form does not initialise anything.
    if (!initialized_ && !faults.neverInitialize && Count("InitializeSdk") > 0)
        ReportInitialized();
}

// --- loads ---

void FaultInjectingAdNetwork::Load(const std::string& unit, AdFormat format) {
    // One entry per unit: asking again before the answer overwrites it, so the two requests share
    // one answer.
    pending_[unit] = format;
    // The fault is read when the delay ends, not when the load is requested, so switching it in
    // between changes the outcome.
    if (!holdLoads)
        Later(loadSeconds, [this, unit] { AnswerLoad(unit, !faults.loadsFail); });
}

void FaultInjectingAdNetwork::CompleteLoad(const std::string& unit) {
    AnswerLoad(unit, true);
}

void FaultInjectingAdNetwork::FailLoad(const std::string& unit) {
    AnswerLoad(unit, false);
}

// Makes a unit ready without raising a signal. Dropping the pending entry means a delayed answer
// to an earlier load finds nothing to do.
void FaultInjectingAdNetwork::Preload(const std::string& unit, AdFormat /*format*/) {
    pending_.erase(unit);
    loaded_.insert(unit);
}

// Does nothing for a unit with no pending load, so CompleteLoad and FailLoad need a load request
// first.
void FaultInjectingAdNetwork::AnswerLoad(const std::string& unit, bool succeeded) {
    auto it = pending_.find(unit);
    if (it == pending_.end())
        return;
    const AdFormat format = it->second;
    // Erased before any signal, so a handler that requests the same unit again gets a fresh entry
    // that this call does not remove.
    pending_.erase(it);
    AdInfo info{unit, format, "FaultInjecting", "", 0};
    if (succeeded) {
        // Comes before the signal, so a handler that asks at once finds the ad ready.
        loaded_.insert(unit);
        switch (format) {
            case AdFormat::Interstitial:
                Interstitial().loaded.OnNext(info);
                break;
            case AdFormat::Rewarded:
                Rewarded().loaded.OnNext(info);
                break;
            case AdFormat::Banner:
                Banner().loaded.OnNext(info);
                break;
        }
        return;
    }
    const AdLoadFailure failure{unit, Error(204, "NoFill", "no ad to load")};
    switch (format) {
        case AdFormat::Interstitial:
            Interstitial().loadFailed.OnNext(failure);
            break;
        case AdFormat::Rewarded:
            Rewarded().loadFailed.OnNext(failure);
            break;
        case AdFormat::Banner:
            Banner().loadFailed.OnNext(failure);
            break;
    }
}

// --- shows ---

void FaultInjectingAdNetwork::Show(const std::string& unit, AdFormat format,
                                   const std::string& placement) {
    // The faults and the unit's state are looked up when the delayed call runs, not when the show
    // is requested.
    Later(0, [this, unit, format, placement] {
        AdInfo info{unit, format, "FaultInjecting", placement, 0};
        const bool rewarded = format == AdFormat::Rewarded;
        // A show also fails while another ad is up. The unit then stays loaded and the message is
        // "the ad failed to show"; "the ad is not loaded" is for a unit missing from the set.
        if (faults.showsFail || !loaded_.count(unit) || showing_) {
            const AdDisplayFailure failure{
                info,
                Error(-23, "DisplayFailed",
                      loaded_.count(unit) ? "the ad failed to show" : "the ad is not loaded")};
            if (rewarded)
                Rewarded().displayFailed.OnNext(failure);
            else
                Interstitial().displayFailed.OnNext(failure);
            return;
        }
        // One load pays for one show: the unit must be loaded again before the next. The ad then
        // stays up, blocking other shows, until Hide.
        loaded_.erase(unit);
        showing_ = info;
        if (rewarded) {
            Rewarded().displayed.OnNext(info);
            Rewarded().revenuePaid.OnNext(info);
        } else {
            Interstitial().displayed.OnNext(info);
            Interstitial().revenuePaid.OnNext(info);
        }
        // Closes the ad by a further delayed call, after the displayed and revenue signals have
        // gone out.
        if (rewarded && faults.hideBeforeReward)
            Later(0, [this] { Hide(); });
    });
}

// Ignored unless a rewarded ad is up. It does not close the ad, so the hidden signal still needs
// Hide, and a second call before that pays again.
void FaultInjectingAdNetwork::PayReward() {
    if (!showing_ || showing_->format != AdFormat::Rewarded)
        return;
    journal_.push_back("PayReward " + showing_->adUnitIdentifier);
    Rewarded().rewardReceived.OnNext({*showing_, {"coins", 1}});
}

void FaultInjectingAdNetwork::Hide() {
    if (!showing_)
        return;
    // Cleared before the signal, so a handler sees no ad up and a nested Hide returns at once.
    const AdInfo info = *std::exchange(showing_, std::nullopt);
    journal_.push_back("Hide " + info.adUnitIdentifier);
    if (info.format == AdFormat::Rewarded)
        Rewarded().hidden.OnNext(info);
    else
        Interstitial().hidden.OnNext(info);
}

void FaultInjectingAdNetwork::LoadInterstitial(const std::string& adUnit) {
    journal_.push_back("LoadInterstitial " + adUnit);
    Load(adUnit, AdFormat::Interstitial);
}

// With adsExpire set, a ready unit answers true once and is forgotten in the same call. A show
// that follows then fails with "the ad is not loaded", as when an ad runs out between the check
// and the show.
bool FaultInjectingAdNetwork::IsReady(const std::string& unit) const {
    if (!loaded_.count(unit))
        return false;
    if (faults.adsExpire)
        loaded_.erase(unit);
    return true;
}

bool FaultInjectingAdNetwork::IsInterstitialReady(const std::string& adUnit) const {
    return IsReady(adUnit);
}

void FaultInjectingAdNetwork::ShowInterstitial(const std::string& adUnit,
                                               const std::string& placement,
                                               const std::string& customData) {
    journal_.push_back("ShowInterstitial " + adUnit + " [" + placement + "] [" + customData + "]");
    Show(adUnit, AdFormat::Interstitial, placement);
}

void FaultInjectingAdNetwork::LoadRewardedAd(const std::string& adUnit) {
    journal_.push_back("LoadRewardedAd " + adUnit);
    Load(adUnit, AdFormat::Rewarded);
}

bool FaultInjectingAdNetwork::IsRewardedAdReady(const std::string& adUnit) const {
    return IsReady(adUnit);
}

void FaultInjectingAdNetwork::ShowRewardedAd(const std::string& adUnit,
                                             const std::string& placement) {
    journal_.push_back("ShowRewardedAd " + adUnit + " [" + placement + "]");
    Show(adUnit, AdFormat::Rewarded, placement);
}

// --- the banner ---

void FaultInjectingAdNetwork::CreateBanner(const std::string& adUnit, BannerPosition position) {
    journal_.push_back("CreateBanner " + adUnit +
                       (position == BannerPosition::BottomCenter ? " bottom" : " top"));
    // Set without waiting for the load, so ShowBanner takes effect even if the load is held back
    // or fails.
    bannerCreated_ = true;
    Load(adUnit, AdFormat::Banner);
}

void FaultInjectingAdNetwork::SetBannerExtraParameter(const std::string& adUnit,
                                                      const std::string& key,
                                                      const std::string& value) {
    journal_.push_back("SetBannerExtraParameter " + adUnit + " " + key + "=" + value);
}

void FaultInjectingAdNetwork::SetBannerBackgroundColor(const std::string& adUnit,
                                                       engine::Color color) {
    // Scales 0..1 to 0..255, and the added half rounds to the nearest: 0.5 gives 127.5 + 0.5 =
    // 128, and 1 gives 255.5, cut to 255.
    auto channel = [](float v) { return std::to_string(static_cast<int>(v * 255 + 0.5f)); };
    journal_.push_back("SetBannerBackgroundColor " + adUnit + " " + channel(color.r) + "," +
                       channel(color.g) + "," + channel(color.b) + "," + channel(color.a));
}

void FaultInjectingAdNetwork::StartBannerAutoRefresh(const std::string& adUnit) {
    journal_.push_back("StartBannerAutoRefresh " + adUnit);
}

void FaultInjectingAdNetwork::StopBannerAutoRefresh(const std::string& adUnit) {
    journal_.push_back("StopBannerAutoRefresh " + adUnit);
}

void FaultInjectingAdNetwork::ShowBanner(const std::string& adUnit) {
    journal_.push_back("ShowBanner " + adUnit);
    // Showing a banner that was not created is journaled but leaves it hidden.
    bannerShown_ = bannerCreated_;
}

void FaultInjectingAdNetwork::HideBanner(const std::string& adUnit) {
    journal_.push_back("HideBanner " + adUnit);
    bannerShown_ = false;
}

void FaultInjectingAdNetwork::DestroyBanner(const std::string& adUnit) {
    journal_.push_back("DestroyBanner " + adUnit);
    // Both flags go down together, so a later ShowBanner has no effect until CreateBanner is
    // called again.
    bannerCreated_ = bannerShown_ = false;
    loaded_.erase(adUnit);
}

float FaultInjectingAdNetwork::GetAdaptiveBannerHeight(float /*widthDp*/) const {
    return adaptiveBannerHeight;
}

}  // namespace Ads
