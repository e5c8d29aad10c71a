#pragma once
// Where the house ad network draws: its consent dialog, its full-screen ads and its
// banner, each a canvas of its own above the game's (the dialog above the ads, the ads
// above the scene changer's cover, the banner above the game's screens), on one object
// that survives scene loads. The network makes it the first time it needs it and tells it
// what to show; the player answers through the finger (the buttons below).
//
// A full-screen ad counts down in real time: an interstitial's close button comes when
// its countdown ends; a rewarded ad's close button is there from the start (closing
// early forfeits the reward) and its reward is earned when the countdown ends.
//
// It adds "houseAds" to the desktop state reports: what is up, and the screen points
// (pixels, y up) of the buttons that answer it. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/StateReport.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventReceiver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdMediationSdk.h"

namespace Ads {

class HouseAdScreen final : public engine::Component {
  public:
    static constexpr const char* kObjectName = "HouseAds";
    static constexpr int kBannerSortingOrder = 1500;
    static constexpr int kAdSortingOrder = 2000;
    static constexpr int kConsentSortingOrder = 3000;

    // What an ad shows: a painted card of one of the game's maps, its name and a tip.
    struct Card {
        std::string sprite;
        std::string title;
        std::string tip;
    };

    // The cards of the game's maps (one per map of the level table) with the tips.
    static std::vector<Card> GameCards();

    // --- the consent dialog ---
    void ShowConsent(std::function<void(bool accepted)> onAnswer);
    bool IsConsentShowing() const;
    engine::Button* AcceptButton() const { return _accept.Get(); }
    engine::Button* DeclineButton() const { return _decline.Get(); }

    // --- full-screen ads ---
    void ShowAd(AdFormat format, const Card& card, float seconds, std::function<void()> onReward,
                std::function<void()> onClick, std::function<void()> onClosed);
    bool IsAdShowing() const { return _adShowing; }
    AdFormat AdShowingFormat() const { return _adFormat; }
    bool IsRewardEarned() const { return _rewardEarned; }
    // The close button is on screen and may be pressed.
    bool IsCloseShown() const;
    engine::Button* CloseButton() const { return _close.Get(); }
    // Whole seconds still to count down (0 once done).
    int SecondsLeft() const;

    // --- the banner ---
    void ShowBanner(const Card& card, engine::Color background, float heightUnits,
                    BannerPosition position, std::function<void()> onClick);
    void HideBanner();
    bool IsBannerShown() const;
    engine::RectTransform* BannerRect() const { return _banner.Get(); }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void BuildConsent();
    void BuildAd();
    void BuildBanner();
    void Answer(bool accepted);
    void CloseAd();
    void ShowCountdown();

    // consent
    engine::Ref<engine::GameObject> _consentRoot;
    engine::Ref<engine::Button> _accept;
    engine::Ref<engine::Button> _decline;
    std::function<void(bool)> _onAnswer;
    // full-screen ad
    engine::Ref<engine::GameObject> _adRoot;
    engine::Ref<engine::UiImage> _cardImage;
    engine::Ref<engine::UiText> _cardTitle;
    engine::Ref<engine::UiText> _cardTip;
    engine::Ref<engine::UiText> _status;
    engine::Ref<engine::GameObject> _countdown;
    engine::Ref<engine::UiText> _countdownText;
    engine::Ref<engine::Button> _close;
    engine::Ref<engine::PointerEventReceiver> _cardButton;
    std::function<void()> _onReward;
    std::function<void()> _onAdClick;
    std::function<void()> _onClosed;
    AdFormat _adFormat = AdFormat::Interstitial;
    bool _adShowing = false;
    bool _rewardEarned = false;
    double _secondsLeft = 0;
    // banner
    engine::Ref<engine::GameObject> _bannerRoot;
    engine::Ref<engine::RectTransform> _banner;
    engine::Ref<engine::UiImage> _bannerBack;
    engine::Ref<engine::UiImage> _bannerArt;
    engine::Ref<engine::UiText> _bannerText;
    std::function<void()> _onBannerClick;

    engine::StateReportFieldId _report{};
};

}  // namespace Ads
