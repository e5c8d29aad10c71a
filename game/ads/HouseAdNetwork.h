#pragma once
// The game's own ad network, the SDK the runners install: it serves the game's house ads,
// drawn by the game itself (HouseAdScreen: cards of the game's maps with a tip, painted
// by the art tool), and behaves as a mediation SDK does. It starts after `initSeconds`,
// first asking for consent in a dialog of its own on the first start (users in its
// consent region only: all of them unless the settings say otherwise); the answer is kept
// in the preference store under "HouseAdsConsent" (1 yes, 0 no). A load takes
// `loadSeconds` and fails at `loadFailureRate`; a loaded ad is shown once. Interstitials
// count down `interstitialSeconds` before their close button appears; rewarded ads pay
// after `rewardedSeconds` and may be closed earlier without pay. The banner sits at the
// bottom centre and changes its card every `bannerRefreshSeconds` while it refreshes.
// All of it runs on real time. The player closes and completes the ads with the finger.
//
// Settings: settings/HouseAdNetwork.json (every field optional; a rate outside [0, 1] or
// a negative time is refused naming the field). Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/resources/AssetReader.h"
#include "engine/scene/Object.h"
#include "game/ads/AdMediationSdk.h"
#include "game/ads/HouseAdScreen.h"

namespace Ads {

struct HouseAdSettings {
    static constexpr const char* kAssetName = "HouseAdNetwork";
    float initSeconds = 0.5f;
    float loadSeconds = 1.0f;
    float loadFailureRate = 0.1f;
    float interstitialSeconds = 5;
    float rewardedSeconds = 8;
    float bannerRefreshSeconds = 30;
    bool consentRegion = true;
    int seed = 1;
};
void ReadFields(const engine::AssetReader& reader, HouseAdSettings& out);
void ValidateAsset(const HouseAdSettings& settings, const engine::AssetReader& root);

class HouseAdNetwork final : public AdMediationSdk {
  public:
    static constexpr const char* kConsentKey = "HouseAdsConsent";
    static constexpr const char* kNetworkName = "Deepdrop House";
    // The density-independent width of the 720-unit canvas, and a banner's height in it.
    static constexpr float kCanvasDp = 320;
    static constexpr float kPhoneBannerDp = 50;
    static constexpr float kTabletBannerDp = 90;

    explicit HouseAdNetwork(HouseAdSettings settings = {});
    ~HouseAdNetwork() override;

    const HouseAdSettings& Settings() const { return settings_; }
    // The screen the ads are drawn on, once one was needed (nullptr before).
    HouseAdScreen* Screen() const;

    // --- AdMediationSdk ---
    void SetUserId(std::string userId) override { userId_ = std::move(userId); }
    void SetVerboseLogging(bool enabled) override { verbose_ = enabled; }
    void InitializeSdk(std::optional<std::vector<std::string>> adUnits) override;
    bool IsInitialized() const override { return initialized_; }
    SdkConfiguration GetSdkConfiguration() const override;
    bool IsUserConsentSet() const override;
    bool HasUserConsent() const override;
    bool IsConsentFlowShowing() const override;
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
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
    };
    struct BannerState {
        std::string unit;
        BannerPosition position = BannerPosition::BottomCenter;
        engine::Color background{1, 1, 1, 1};
        bool loaded = false;
        bool shown = false;
        bool refreshing = false;
        HouseAdScreen::Card card;
    };

    HouseAdScreen& EnsureScreen();
    void FinishStart();
    void AskConsent(std::function<void()> then);
    void Load(const std::string& unit, AdFormat format);
    void FinishLoad(const std::string& unit, std::uint64_t request);
    void Show(const std::string& unit, AdFormat format, const std::string& placement);
    void RefreshBannerLater(std::uint64_t generation);
    void PresentBanner();
    bool Rolls(float rate);
    const HouseAdScreen::Card& NextCard();
    void Later(float seconds, std::function<void()> action);
    static AdErrorInfo Error(int code, std::string codeName, std::string message);

    HouseAdSettings settings_;
    std::mt19937 random_;
    engine::CancellationTokenSource life_;
    engine::Ref<HouseAdScreen> screen_;
    std::map<std::string, Unit> units_;
    std::uint64_t nextRequest_ = 1;
    std::map<std::string, std::uint64_t> loadRequests_;
    std::optional<BannerState> banner_;
    std::uint64_t bannerGeneration_ = 0;
    std::string userId_;
    bool verbose_ = false;
    bool initRequested_ = false;
    bool initialized_ = false;
    std::vector<HouseAdScreen::Card> cards_;
    std::size_t nextCard_ = 0;
};

}  // namespace Ads
