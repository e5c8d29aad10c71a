#pragma once
// An ad mediation SDK for tests, with the faults real ones have, switched on at will:
// an SDK that never says it is initialised, loads that always fail, shows that fail,
// rewarded ads that are closed before they pay, loaded ads that expire once they were
// found ready (the next readiness check says no), a start that throws. Every call is
// written to a journal.
//
// Left alone it starts at once (inside InitializeSdk), answers each load on the frame
// after the request (or after `loadSeconds` of real time), shows a loaded ad on the frame
// after the request, and leaves a shown ad on screen until the test hides it or pays its
// reward. With `holdLoads` a load waits for CompleteLoad or FailLoad. Without any answer
// to its loads it is also the quiet SDK a process has before a runner installs one.
//
// Answers never come from inside the call that asked (the real SDKs' way), except the
// start-up, which a quiet default SDK gives at once. Main thread only.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "game/ads/AdMediationSdk.h"

namespace Ads {

class FaultInjectingAdNetwork final : public AdMediationSdk {
  public:
    struct Faults {
        bool neverInitialize = false;
        bool loadsFail = false;
        bool showsFail = false;
        bool hideBeforeReward = false;
        bool adsExpire = false;
        bool startThrows = false;  // InitializeSdk fails with an exception
    };

    FaultInjectingAdNetwork() = default;
    explicit FaultInjectingAdNetwork(Faults injected) : faults(injected) {}
    ~FaultInjectingAdNetwork() override;

    Faults faults;
    bool holdLoads = false;
    float loadSeconds = 0;  // real time before a load answers; 0: the next frame
    ConsentGeography geography = ConsentGeography::Other;
    std::optional<bool> userConsent;  // the answer on the consent form, if any
    float adaptiveBannerHeight = 50;

    // --- what happened ---
    const std::vector<std::string>& Journal() const { return journal_; }
    // Journal entries that start with `prefix`.
    int Count(const std::string& prefix) const;
    // Ads loaded and not shown yet.
    bool IsLoaded(const std::string& unit) const { return loaded_.count(unit) > 0; }
    bool IsLoading(const std::string& unit) const { return pending_.count(unit) > 0; }
    // The ad on screen (shown and not hidden), if any.
    const std::optional<AdInfo>& Showing() const { return showing_; }
    bool BannerShown() const { return bannerShown_; }
    bool BannerCreated() const { return bannerCreated_; }

    // --- answers the test gives ---
    // Ends a load that waits (holdLoads), now.
    void CompleteLoad(const std::string& unit);
    void FailLoad(const std::string& unit);
    // Marks a unit loaded at once, without any event.
    void Preload(const std::string& unit, AdFormat format);
    // The SDK says it is up, now (for an SDK started with neverInitialize).
    void ReportInitialized();
    // The ad on screen pays its reward / is closed.
    void PayReward();
    void Hide();
    // Plays the consent form: it is on screen until Answer is called.
    void ShowConsentForm() { consentShowing_ = true; }
    void Answer(bool consent);

    // --- AdMediationSdk ---
    void SetUserId(std::string userId) override;
    void SetVerboseLogging(bool enabled) override;
    void InitializeSdk(std::optional<std::vector<std::string>> adUnits) override;
    bool IsInitialized() const override { return initialized_; }
    SdkConfiguration GetSdkConfiguration() const override;
    bool IsUserConsentSet() const override { return userConsent.has_value(); }
    bool HasUserConsent() const override { return userConsent.value_or(false); }
    bool IsConsentFlowShowing() const override { return consentShowing_; }
    void ShowConsentFlowForExistingUser(std::function<void()> onCompleted) override;
    void LoadInterstitial(const std::string& adUnit) override;
    bool IsInterstitialReady(const std::string& adUnit) const override;
    void ShowInterstitial(const std::string& adUnit, const std::string& placement,
                          const std::string& customData) override;
    void LoadRewardedAd(const std::string& adUnit) override;
    bool IsRewardedAdReady(const std::string& adUnit) const override;
    void ShowRewardedAd(const std::string& adUnit, const std::string& placement) override;
    void CreateBanner(const std::string& adUnit, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnit, engine::Color color) override;
    void StartBannerAutoRefresh(const std::string& adUnit) override;
    void StopBannerAutoRefresh(const std::string& adUnit) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner(const std::string& adUnit) override;
    void DestroyBanner(const std::string& adUnit) override;
    float GetAdaptiveBannerHeight(float widthDp) const override;

  private:
    void Load(const std::string& unit, AdFormat format);
    void AnswerLoad(const std::string& unit, bool succeeded);
    void Show(const std::string& unit, AdFormat format, const std::string& placement);
    bool IsReady(const std::string& unit) const;
    // Runs `action` on a later frame (after `seconds` of real time), unless this SDK is
    // gone by then.
    void Later(float seconds, std::function<void()> action);
    static AdErrorInfo Error(int code, std::string codeName, std::string message);

    engine::CancellationTokenSource life_;
    std::vector<std::string> journal_;
    std::map<std::string, AdFormat> pending_;
    // Mutable: an ad that expires goes when its readiness is read.
    mutable std::set<std::string> loaded_;
    std::optional<AdInfo> showing_;
    std::function<void()> consentDone_;
    bool initialized_ = false;
    bool consentShowing_ = false;
    bool bannerCreated_ = false;
    bool bannerShown_ = false;
};

}  // namespace Ads
