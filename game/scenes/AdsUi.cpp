/*
 * Builds the ad-related UI in code and wires it to the game flow: the countdown badge, the reward
 * button on the level-complete panel, the no-connection dialog and preview scenes for single ad
 * formats. Small helpers make rects, labels and images; the builders combine them and hand
 * references to the components that run them later. BuildGameSceneAds connects full-screen ads to
 * the time scale, and level start and end to the countdown. The reward callbacks outlive their
 * builder, so they hold Refs and resolve them when they run.
 */
#include "game/scenes/AdsUi.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Coroutines.h"
#include "engine/tween/TweenFactory.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AttributionSDKProvider.h"
#include "game/ads/HouseAdNetwork.h"
#include "game/ads/InterstitialTimer.h"
#include "game/ads/OfflinePause.h"
#include "game/ads/RewardButton.h"
#include "game/audio/GameClips.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/rewards/ItemSweeper.h"
#include "game/scenes/BlockScene.h"
#include "game/time/TimeScaleManager.h"

namespace Scenes {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;
using Main::Scripts::System::LevelOutcome;

// Above the flow's screens, below the scene changer's cover.
constexpr int kTimerSortingOrder = 900;
// Higher than the timer's order, so the dialog covers the countdown badge.
constexpr int kOfflineSortingOrder = 950;
constexpr float kShowSeconds = 0.2f;
constexpr float kNoAdSeconds = 2.5f;
// The key under which the pause is added and removed, so that ending an ad lifts this pause and
// leaves time scales set under other keys alone.
constexpr const char* kFullScreenAdPause = "FullScreenAd";

RectTransform& Element(const char* name, RectTransform& parent, Vec2 at, Vec2 size) {
    RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

engine::UiText& Label(const char* name, RectTransform& parent, Vec2 at, Vec2 size, float fontSize,
                      Color color = Color::White(), bool bold = true) {
    auto& text = Element(name, parent, at, size).gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = fontSize;
    style.bold = bold;
    style.color = color;
    // Text too long for its box gets smaller, down to size 16, instead of spilling out.
    style.overflow = engine::TextOverflow::Shrink;
    style.minSize = 16;
    text.SetStyle(style);
    // Labels sit on top of buttons here; as raycast targets they would take the press meant for
    // the button below.
    text.SetRaycastTarget(false);
    return text;
}

// Without a sprite the image stays a plain coloured rectangle, as the offline dialog's dark
// backdrop does. Raycasts are left as they are, so callers that lay an image over a button switch
// them off themselves.
engine::UiImage& Fill(RectTransform& rect, Color color, const char* sprite = nullptr) {
    auto& image = rect.gameObject().AddComponent<engine::UiImage>();
    image.SetColor(color);
    if (sprite)
        image.SetSprite(sprite);
    return image;
}

// Shown: opaque and in place; hidden: faded out and nudged up.
engine::AnimatorController BadgeController() {
    // Each clip is a pose, not a motion: one key at time 0 for alpha and one for height. The
    // visible movement comes from blending between the two poses during a transition. The empty
    // path is the animator's own object, and "Badge" must match the name of its child in
    // BuildInterstitialTimer.
    auto pose = [](const char* name, float alpha, float y) {
        return engine::AnimationClip{name,
                                     kShowSeconds,
                                     false,
                                     {{"",
                                       engine::AnimatedProperty::Alpha,
                                       engine::CurveInterpolation::Linear,
                                       {{0, alpha}}},
                                      {"Badge",
                                       engine::AnimatedProperty::PositionY,
                                       engine::CurveInterpolation::Linear,
                                       {{0, y}}}}};
    };
    engine::AnimatorController controller;
    controller.name = "InterstitialCountdown";
    // The parameter name comes from InterstitialTimer, which is given this animator, so both sides
    // use the same constant.
    controller.parameters = {
        {Ads::InterstitialTimer::kIsActive, engine::AnimatorParameterType::Bool, 0}};
    // The second name in each state must match a clip name made by pose below.
    controller.states = {{"Hidden", "CountdownHidden"}, {"Shown", "CountdownShown"}};
    engine::AnimatorTransition show{
        "Hidden",
        "Shown",
        {{Ads::InterstitialTimer::kIsActive, engine::AnimatorConditionMode::If}}};
    show.duration = kShowSeconds;
    engine::AnimatorTransition hide{
        "Shown",
        "Hidden",
        {{Ads::InterstitialTimer::kIsActive, engine::AnimatorConditionMode::IfNot}}};
    hide.duration = kShowSeconds;
    controller.transitions = {show, hide};
    // The hidden pose sits 30 units above the shown one, so the badge slides down as it fades in
    // and up as it fades out.
    controller.clips = {pose("CountdownShown", 1, 0), pose("CountdownHidden", 0, 30)};
    return controller;
}

void BuildRewardButton(RectTransform& panel, Scripts::Player::ItemSweeper* coinCounter) {
    RectTransform& rect = Element("RewardButton", panel, {0, -380}, {540, 110});
    Fill(rect, {0.36f, 0.78f, 0.45f, 1}, "ui_button");
    RectTransform& icon = Element("Icon", rect, {-215, 0}, {64, 64});
    // The icon lies on the button, so it must let presses through to it.
    Fill(icon, Color::White(), "coin").SetRaycastTarget(false);
    Label("Text", rect, {35, 0}, {440, 90}, 34, {0.08f, 0.2f, 0.1f, 1})
        .SetText("Watch an ad: +" + std::to_string(kRewardCoins));
    auto& button = rect.gameObject().AddComponent<engine::Button>();

    RectTransform& cover = Element("Loading", rect, {0, 0}, {540, 110});
    Fill(cover, {0, 0, 0, 0.55f}, "ui_button");
    Label("Text", cover, {0, 0}, {400, 90}, 34).SetText("Loading...");

    // A child of the panel, not of the button, so it does not depend on the button being active.
    // The button spans y -435 to -325 and this label starts at -445, which leaves a gap of 10
    // units.
    engine::UiText& noAd =
        Label("NoAd", panel, {0, -470}, {560, 50}, 28, {1, 0.85f, 0.6f, 1}, false);
    noAd.SetText("No ad to show right now");
    noAd.gameObject().SetActive(false);

    auto& reward = rect.gameObject().AddComponent<RewardButton>();
    reward.button = &button;
    reward.loadingCover = &cover.gameObject();
    reward.pushSound = engine::AudioClips::Load(Scripts::Services::GameClips::ButtonClick);
    reward.rewardFilterString = "LevelCompleteCoins";

    // The callbacks run long after this function has returned, when the scene may be gone. They
    // copy these Refs and check them at that moment, rather than keep the raw pointers.
    engine::Ref<Scripts::Player::ItemSweeper> coins = coinCounter;
    engine::Ref<RewardButton> self = &reward;
    engine::Ref<engine::UiText> noAdRef = &noAd;
    // AddAndSave stores the coins at once, so the reward does not wait for the counter's next
    // save. The button is put away even when there is no counter to credit.
    auto paid = [coins, self] {
        if (auto* counter = coins.Get())
            counter->AddAndSave(kRewardCoins);
        // One reward per level.
        if (RewardButton* b = self.Get())
            b->SetActive(false);
    };
    auto failed = [noAdRef] {
        engine::UiText* text = noAdRef.Get();
        if (!text)
            return;
        text->gameObject().SetActive(true);
        // The inner callback resolves the label again, since it may be destroyed during the 2.5
        // seconds.
        engine::DelayedCall(*text, kNoAdSeconds, [noAdRef] {
            if (engine::UiText* t = noAdRef.Get())
                t->gameObject().SetActive(false);
        }).SetUpdate(true);
    };
    // Called last, once the button, cover, sound and both callbacks are ready.
    reward.Init(0, nullptr, nullptr, paid, failed);
}

void BuildOfflinePause() {
    RectTransform& canvas = engine::CreateCanvas("OfflineCanvas");
    canvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(kOfflineSortingOrder);
    RectTransform& dialog = engine::CreateUiElement("OfflineDialog", canvas);
    dialog.FillParent();
    Fill(dialog, {0, 0, 0, 0.7f});
    RectTransform& panel = Element("Panel", dialog, {0, 0}, {600, 460});
    Fill(panel, {0.97f, 0.96f, 0.93f, 1}, "ui_panel");
    const Color ink{0.12f, 0.1f, 0.08f, 1};
    Label("Title", panel, {0, 140}, {520, 70}, 46, ink).SetText("No connection");
    Label("Body", panel, {0, 30}, {520, 120}, 28, ink, false)
        .SetText("The game needs a network connection. Check it, then close this.");
    RectTransform& close = Element("OfflineClose", panel, {0, -140}, {260, 100});
    Fill(close, {0.98f, 0.75f, 0.2f, 1}, "ui_button");
    Label("Text", close, {0, 0}, {240, 80}, 38, ink).SetText("Close");
    auto& button = close.gameObject().AddComponent<engine::Button>();
    // The dialog starts hidden. OfflinePause sits on an object of its own, so hiding the dialog
    // does not switch off the component that has to show it.
    dialog.gameObject().SetActive(false);

    auto& guard = engine::GameObject::Create("OfflinePause").AddComponent<OfflinePause>();
    guard.errorDialog = &dialog.gameObject();
    guard.closeButton = &button;
}

void PauseUnderFullScreenAds(Main::Scripts::System::SceneProgressManager& flow) {
    // Used for the event and for the direct call below. The time manager is looked up on each
    // call, so a scene without one skips the pause.
    auto pause = [](bool showing) {
        auto* time = Scripts::Player::TimeScaleManager::Instance();
        if (!time)
            return;
        if (showing)
            time->AddTimeScale(kFullScreenAdPause, 0);
        else
            time->RemoveTimeScale(kFullScreenAdPause);
    };
    Ads::AdsManager& ads = Ads::AdsManager::Instance();
    ads.OnFullScreenAd().Subscribe(pause).AddTo(flow);
    // An ad that opened before this scene was built has already sent its event. Without this check
    // the game would run beneath it until it closed.
    if (ads.IsShowingFullScreenAd())
        pause(true);
}

void FollowPlay(Main::Scripts::System::SceneProgressManager& flow) {
    // The countdown is looked up when a level starts or ends, not now, so it may be created later
    // or be absent. AddTo ties both subscriptions to the flow object, and they end with it.
    flow.OnLevelStart()
        .Subscribe([](const engine::Unit&) {
            if (auto* timer = Ads::InterstitialTimer::Main())
                timer->Play();
            Ads::AttributionSDKProvider::LogEvent(Ads::AttributionTokens::TokenLevelStart);
        })
        .AddTo(flow);
    flow.OnLevelEnd()
        .Subscribe([](const LevelOutcome& outcome) {
            // The countdown stops however the level ended; the completion event is logged for
            // LevelOutcome::Complete alone.
            if (auto* timer = Ads::InterstitialTimer::Main())
                timer->Pause();
            if (outcome == LevelOutcome::Complete)
                Ads::AttributionSDKProvider::LogEvent(Ads::AttributionTokens::TokenLevelComplete);
        })
        .AddTo(flow);
}

// --- previews ---

enum class PreviewAd { Interstitial, Rewarded, Banner };

class AdPreview final : public engine::Component {
  public:
    PreviewAd ad = PreviewAd::Interstitial;

  protected:
    // Nothing awaits the task, hence Forget. BuildPreview sets ad just after adding the component,
    // so this relies on Start running later than that.
    void Start() override { ShowAsync().Forget(); }

  private:
    engine::Task<> ShowAsync() {
        Ads::AdsManager& ads = Ads::AdsManager::Instance();
        // Cancelled when the component is destroyed, so leaving the preview scene ends the waits
        // below.
        const engine::CancellationToken token = GetCancellationTokenOnDestroy();
        co_await ads.InitAdsAsync(token);
        // Takes the first unit of the chosen format, so the interstitial and rewarded lists must
        // hold at least one entry.
        const std::string unit = ad == PreviewAd::Interstitial ? ads.InterstitialAdUnitIDs()[0]
                                 : ad == PreviewAd::Rewarded   ? ads.RewardedAdUnitIDs()[0]
                                                               : ads.BannerAdUnitID();
        ads.LoadAd(unit);
        // The lambda refers to ads and unit by reference; both live in the coroutine's frame,
        // which survives the suspension. A banner has no branch below, so its preview ends with
        // this wait.
        co_await engine::WaitUntil([&ads, &unit] { return !ads.BeginLoad(unit); }, token);
        if (ad == PreviewAd::Interstitial) {
            // Straight to the SDK: the manager's pacing would hold the first one back.
            ads.Sdk().ShowInterstitial(unit, "preview", "");
        } else if (ad == PreviewAd::Rewarded) {
            auto& holder = gameObject().AddComponent<TokenObject>();
            ads.ShowRewardedAd(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &holder,
                               "preview");
        }
    }
};

void BuildPreview(PreviewAd ad) {
    // A house network that asks nothing and always fills.
    Ads::HouseAdSettings settings;
    settings.consentRegion = false;
    settings.loadFailureRate = 0;
    settings.initSeconds = 0.1f;
    settings.loadSeconds = 0.2f;
    // Must come before the scene is built and before AdPreview asks for the manager, so that both
    // work with this network.
    Ads::AdsManager::Install(std::make_unique<Ads::HouseAdNetwork>(settings));
    BuildBlockScene();
    engine::GameObject::Create("AdPreview").AddComponent<AdPreview>().ad = ad;
}

}  // namespace

void BuildInterstitialTimer() {
    RectTransform& canvas = engine::CreateCanvas("InterstitialTimer");
    canvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(kTimerSortingOrder);
    RectTransform& holder = engine::CreateUiElement("Holder", canvas);
    // Anchor and pivot are both the top centre, so the offset of -110 puts the badge's upper edge
    // 110 units below the canvas top, and its 64 units of height end at 174.
    holder.SetAnchors({0.5f, 1}, {0.5f, 1});
    holder.SetPivot({0.5f, 1});
    holder.SetAnchoredPosition({0, -110});
    holder.SetSizeDelta({220, 64});
    // Gives the animated alpha one group to act on, so background and labels fade together.
    holder.gameObject().AddComponent<engine::CanvasGroup>();
    // The animation moves this child, which leaves the holder's own screen position untouched.
    RectTransform& badge = engine::CreateUiElement("Badge", holder);
    badge.FillParent();
    Fill(badge, {0, 0, 0, 0.6f}, "ui_button").SetRaycastTarget(false);
    Label("Label", badge, {-30, 0}, {120, 50}, 28, {0.98f, 0.78f, 0.2f, 1}).SetText("Ad in");
    engine::UiText& seconds = Label("Seconds", badge, {60, 0}, {60, 50}, 34);

    auto& animator = holder.gameObject().AddComponent<engine::Animator>();
    animator.SetController(BadgeController());
    // Unscaled time lets the badge finish fading even while the game's time scale is 0.
    animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    auto& timer = canvas.gameObject().AddComponent<Ads::InterstitialTimer>();
    timer.timeViewer = &seconds;
    timer.animator = &animator;
}

void BuildGameSceneAds(Main::Scripts::System::SceneProgressManager& flow,
                       Scripts::Player::ItemSweeper* coinCounter) {
    // Without a completion panel, or without a RectTransform on it, the reward button is left out
    // and the remaining parts are still set up.
    if (engine::GameObject* complete = flow.gameCompletePanel.Get())
        if (auto* panel = complete->GetComponent<RectTransform>())
            BuildRewardButton(*panel, coinCounter);
    BuildOfflinePause();
    PauseUnderFullScreenAds(flow);
    FollowPlay(flow);
}

void RegisterAdPreviewScenes() {
    // Registers builders under scene names; the ad network is replaced when a preview's builder
    // runs, not at registration.
    engine::SceneRegistry::Register(kInterstitialPreviewScene,
                                    [] { BuildPreview(PreviewAd::Interstitial); });
    engine::SceneRegistry::Register(kRewardedPreviewScene,
                                    [] { BuildPreview(PreviewAd::Rewarded); });
    engine::SceneRegistry::Register(kBannerPreviewScene, [] { BuildPreview(PreviewAd::Banner); });
}

}  // namespace Scenes
