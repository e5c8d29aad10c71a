#pragma once
// The seam between the game and an ad mediation SDK: what AdsManager calls and the events
// it listens to, nothing more. An SDK of this kind starts asynchronously (running its own
// consent flow for users in the data-protection region), loads ads per unit in the
// background and answers every request later with an event, never from inside the call:
// callers may rely on a show request returning before its display (or its failure) is
// reported.
//
// Implementations: HouseAdNetwork (the game's own ads, drawn by the game: the default of
// the runners) and FaultInjectingAdNetwork (for tests, and the process's default until a
// runner installs another through AdsManager::Install).
//
// Events are event streams on the SDK object, one set per ad kind, holding exactly the
// kinds that raise them. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace Ads {

enum class AdFormat { Interstitial, Rewarded, Banner };

// What an event says about the ad it concerns.
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // dollars; the house network earns nothing
};

struct AdErrorInfo {
    int code = 0;
    std::string codeName;  // the SDK's name of the code, e.g. "NoFill"
    std::string message;
    // Absent when the SDK gives no waterfall information.
    std::optional<std::string> waterfallName;
    std::string adLoadFailureInfo;
    std::string mediatedNetworkErrorMessage;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdLoadFailure {
    std::string adUnitIdentifier;
    AdErrorInfo error;
};
struct AdDisplayFailure {
    AdInfo ad;
    AdErrorInfo error;
};
struct AdRewardReceived {
    AdInfo ad;
    AdReward reward;
};

// Where the SDK places the user for data protection: Gdpr is the region whose law asks
// for consent before personal data are used.
enum class ConsentGeography { Unknown, Gdpr, Other };

struct SdkConfiguration {
    ConsentGeography consentGeography = ConsentGeography::Unknown;
};

enum class BannerPosition { TopCenter, BottomCenter };

struct InterstitialEvents {
    engine::Subject<AdInfo> loaded;
    engine::Subject<AdLoadFailure> loadFailed;
    engine::Subject<AdDisplayFailure> displayFailed;
    engine::Subject<AdInfo> displayed;
    engine::Subject<AdInfo> clicked;
    engine::Subject<AdInfo> hidden;
    engine::Subject<AdInfo> revenuePaid;
};

struct RewardedEvents {
    engine::Subject<AdInfo> loaded;
    engine::Subject<AdLoadFailure> loadFailed;
    engine::Subject<AdDisplayFailure> displayFailed;
    engine::Subject<AdInfo> displayed;
    engine::Subject<AdInfo> clicked;
    engine::Subject<AdInfo> hidden;
    engine::Subject<AdRewardReceived> rewardReceived;
    engine::Subject<AdInfo> revenuePaid;
};

struct BannerEvents {
    engine::Subject<AdInfo> loaded;
    engine::Subject<AdLoadFailure> loadFailed;
    engine::Subject<AdInfo> clicked;
    engine::Subject<AdInfo> revenuePaid;
    engine::Subject<AdInfo> expanded;
    engine::Subject<AdInfo> collapsed;
};

class AdMediationSdk {
  public:
    virtual ~AdMediationSdk() = default;

    // --- start-up ---
    virtual void SetUserId(std::string userId) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    // Starts the SDK with the units it will serve (none: no unit list). It answers with
    // OnSdkInitialized once it is up, after its consent flow where that applies.
    virtual void InitializeSdk(std::optional<std::vector<std::string>> adUnits) = 0;
    virtual bool IsInitialized() const = 0;
    virtual SdkConfiguration GetSdkConfiguration() const = 0;

    // --- the SDK's consent service ---
    // Whether the user answered the consent form, and how.
    virtual bool IsUserConsentSet() const = 0;
    virtual bool HasUserConsent() const = 0;
    // The consent form is on screen, waiting for the user.
    virtual bool IsConsentFlowShowing() const = 0;
    // Shows the consent form again to a user who answered it before; `onCompleted` (may
    // be empty) runs once the user has answered.
    virtual void ShowConsentFlowForExistingUser(std::function<void()> onCompleted) = 0;

    // --- interstitials ---
    virtual void LoadInterstitial(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual void ShowInterstitial(const std::string& adUnit, const std::string& placement,
                                  const std::string& customData) = 0;

    // --- rewarded ads ---
    virtual void LoadRewardedAd(const std::string& adUnit) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnit) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnit, const std::string& placement) = 0;

    // --- the banner ---
    // Creating a banner starts its load; it stays hidden until shown.
    virtual void CreateBanner(const std::string& adUnit, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnit, engine::Color color) = 0;
    virtual void StartBannerAutoRefresh(const std::string& adUnit) = 0;
    virtual void StopBannerAutoRefresh(const std::string& adUnit) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner(const std::string& adUnit) = 0;
    virtual void DestroyBanner(const std::string& adUnit) = 0;
    // The height in density-independent points of an adaptive banner `widthDp` wide
    // (negative: the full screen width).
    virtual float GetAdaptiveBannerHeight(float widthDp) const = 0;

    // --- events ---
    engine::Subject<engine::Unit>& OnSdkInitialized() { return sdkInitialized_; }
    InterstitialEvents& Interstitial() { return interstitial_; }
    RewardedEvents& Rewarded() { return rewarded_; }
    BannerEvents& Banner() { return banner_; }

  private:
    engine::Subject<engine::Unit> sdkInitialized_;
    InterstitialEvents interstitial_;
    RewardedEvents rewarded_;
    BannerEvents banner_;
};

}  // namespace Ads
