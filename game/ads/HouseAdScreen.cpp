/*
 * Draws the consent dialog, the full-screen ads and the banner on three canvases under one object,
 * and turns taps and passing time into callbacks. Awake builds each part once and hides it; after
 * that, showing and hiding only fill in the contents, switch a root object on or off and swap the
 * stored callbacks. A full-screen ad runs from ShowAd through Update, which counts down and pays
 * the reward, to CloseAd. Units, loads and readiness are the caller's business, and so is checking
 * that no other ad is up before ShowAd.
 */
#include "game/ads/HouseAdScreen.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventReceiver.h"
#include "engine/ui/UiElements.h"
#include "game/stage/LevelDesigner.h"

namespace Ads {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Color kAdBackdrop{0.06f, 0.07f, 0.12f, 1};
constexpr Color kTagColor{0.98f, 0.78f, 0.2f, 1};
constexpr Color kInk{0.12f, 0.1f, 0.08f, 1};
constexpr Color kAccept{0.3f, 0.72f, 0.42f, 1};
constexpr Color kDecline{0.55f, 0.58f, 0.66f, 1};

const char* const kTips[] = {
    "Drag a block through the grid to link it with blocks of its colour under the ball.",
    "A strike on one block of a body hits the whole body: build big bodies.",
    "Coloured blocks drop gems, and gems power the ball up.",
    "Mind the ceiling: every touch of its spikes costs a heart.",
};

RectTransform& Element(const std::string& name, RectTransform& parent, Vec2 at, Vec2 size) {
    RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

engine::UiText& Label(const std::string& name, RectTransform& parent, Vec2 at, Vec2 size,
                      float fontSize, bool bold, Color color = Color::White(),
                      engine::TextOverflow overflow = engine::TextOverflow::Overflow) {
    auto& text = Element(name, parent, at, size).gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = fontSize;
    style.bold = bold;
    style.color = color;
    style.overflow = overflow;
    style.minSize = 18;
    text.SetStyle(style);
    // Text takes no pointer hits, so a tap on a caption goes to the button or card beneath it.
    text.SetRaycastTarget(false);
    return text;
}

engine::UiImage& Image(RectTransform& rect, Color color, const std::string& sprite = {}) {
    auto& image = rect.gameObject().AddComponent<engine::UiImage>();
    image.SetColor(color);
    if (!sprite.empty())
        image.SetSprite(sprite);
    return image;
}

engine::Button& Button(const std::string& name, RectTransform& parent, Vec2 at, Vec2 size,
                       Color color, const std::string& text, float fontSize, Color textColor) {
    RectTransform& rect = Element(name, parent, at, size);
    Image(rect, color, "ui_button");
    Label("Text", rect, {0, 0}, size, fontSize, true, textColor).SetText(text);
    return rect.gameObject().AddComponent<engine::Button>();
}

// Hangs the canvas under the screen's own object, so it lives, survives scene loads and is
// destroyed together with it. Each part has a canvas of its own because the sorting order, which
// decides what covers what, is set per canvas.
RectTransform& CanvasUnder(engine::GameObject& root, const char* name, int sortingOrder) {
    RectTransform& canvas = engine::CreateCanvas(name);
    canvas.transform().SetParent(&root.transform());
    canvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return canvas;
}

RectTransform& FullScreen(const char* name, RectTransform& parent) {
    RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.FillParent();
    return rect;
}

// "mat_sky_meadow_caves" -> "meadow_caves", as the art tool names its pictures.
std::string SkySlug(const std::string& material) {
    // rfind from position 0 tests the start of the name only; a name without the prefix comes back
    // whole.
    const std::string prefix = "mat_sky_";
    return material.rfind(prefix, 0) == 0 ? material.substr(prefix.size()) : material;
}

// Gives a button's centre on the screen as [x, y], or JSON null when it is missing or switched off
// and so can't be pressed. A rectangle at x 40, y 100 that is 260 wide and 110 high gives [170,
// 155].
nlohmann::json CentreOf(const engine::Button* button) {
    if (!button || !button->IsActiveAndEnabled())
        return nullptr;
    const auto* rect = button->GetComponent<RectTransform>();
    if (!rect)
        return nullptr;
    const engine::Rect r = rect->ScreenRect();
    return nlohmann::json::array({r.x + r.width / 2, r.y + r.height / 2});
}

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            break;
    }
    return "banner";
}

}  // namespace

// Makes one card per map, with the tips going round: there are 4, so the fifth map gets the first
// tip again. Without maps a single card with no picture stands in, so the result always has at
// least one card, which HouseAdNetwork::NextCard needs for its modulo.
std::vector<HouseAdScreen::Card> HouseAdScreen::GameCards() {
    std::vector<Card> cards;
    const auto& maps = Scripts::LevelSystem::LevelDesigner::Instance().Maps();
    for (std::size_t i = 0; i < maps.size(); ++i)
        cards.push_back({"ad_card_" + SkySlug(maps[i].groundBackgroundMaterial), maps[i].mapName,
                         kTips[i % std::size(kTips)]});
    if (cards.empty())
        cards.push_back({"", "Deepdrop", kTips[0]});
    return cards;
}

void HouseAdScreen::Awake() {
    BuildConsent();
    BuildAd();
    BuildBanner();
    // The report is built anew each time it is asked for. `ad` and `consentDialog` are null while
    // nothing of the kind is up, and `close` is null while an interstitial still counts down, so a
    // reader gets a position only for a button that can be pressed.
    _report = engine::StateReport::Add("houseAds", [this]() -> nlohmann::json {
        nlohmann::json ad = nullptr;
        if (_adShowing)
            ad = {{"format", FormatName(_adFormat)},
                  {"secondsLeft", SecondsLeft()},
                  {"rewardEarned", _rewardEarned},
                  {"close", IsCloseShown() ? CentreOf(_close.Get()) : nlohmann::json(nullptr)}};
        nlohmann::json consent = nullptr;
        if (IsConsentShowing())
            consent = {{"accept", CentreOf(_accept.Get())}, {"decline", CentreOf(_decline.Get())}};
        return {{"consentDialog", consent}, {"ad", ad}, {"banner", IsBannerShown()}};
    });
}

void HouseAdScreen::OnDestroy() {
    // The report's function holds a bare `this`, so it has to go before the screen does.
    engine::StateReport::Remove(_report);
}

// --- the consent dialog ---

void HouseAdScreen::BuildConsent() {
    RectTransform& canvas = CanvasUnder(gameObject(), "ConsentCanvas", kConsentSortingOrder);
    RectTransform& root = FullScreen("ConsentDialog", canvas);
    Image(root, {0, 0, 0, 0.72f});
    RectTransform& panel = Element("Panel", root, {0, 0}, {640, 820});
    Image(panel, {0.97f, 0.96f, 0.93f, 1}, "ui_panel");
    Label("Title", panel, {0, 320}, {560, 80}, 50, true, kInk).SetText("Your privacy");
    Label("Body", panel, {0, 70}, {560, 380}, 29, false, kInk, engine::TextOverflow::Shrink)
        .SetText(
            "Deepdrop shows its own ads, made by the game itself. With your consent it also "
            "counts a few events (levels started and completed, ads watched) in events.jsonl "
            "in its data folder, to learn how the game is played. Nothing is sent anywhere.");
    Label("Change", panel, {0, -150}, {560, 80}, 24, false, {0.35f, 0.33f, 0.3f, 1},
          engine::TextOverflow::Shrink)
        .SetText("You can change your answer later in the options.");
    // The two buttons sit 290 units apart and are 260 wide, which leaves a gap of 30 between them.
    _accept = &Button("ConsentAccept", panel, {-145, -290}, {260, 110}, kAccept, "Accept", 40,
                      Color::White());
    _decline = &Button("ConsentDecline", panel, {145, -290}, {260, 110}, kDecline, "Decline", 40,
                       Color::White());
    _accept->OnClickAsObservable()
        .Subscribe([this](const engine::Unit&) { Answer(true); })
        .AddTo(*this);
    _decline->OnClickAsObservable()
        .Subscribe([this](const engine::Unit&) { Answer(false); })
        .AddTo(*this);
    // The root's active flag is the dialog's whole state: IsConsentShowing reads it and no
    // separate bool has to be kept in step. The dialog starts hidden, until ShowConsent.
    _consentRoot = &root.gameObject();
    root.gameObject().SetActive(false);
}

void HouseAdScreen::ShowConsent(std::function<void(bool accepted)> onAnswer) {
    _onAnswer = std::move(onAnswer);
    if (engine::GameObject* root = _consentRoot.Get())
        root->SetActive(true);
}

bool HouseAdScreen::IsConsentShowing() const {
    const engine::GameObject* root = _consentRoot.Get();
    return root && root->ActiveSelf();
}

// Hides the dialog and empties the callback slot before it calls back. The continuation therefore
// finds IsConsentShowing false, and if it opens the dialog again its new callback is not wiped. A
// second tap that still gets through finds the slot empty and does nothing.
void HouseAdScreen::Answer(bool accepted) {
    if (engine::GameObject* root = _consentRoot.Get())
        root->SetActive(false);
    if (auto answer = std::exchange(_onAnswer, nullptr))
        answer(accepted);
}

// --- full-screen ads ---

void HouseAdScreen::BuildAd() {
    RectTransform& canvas = CanvasUnder(gameObject(), "HouseAdCanvas", kAdSortingOrder);
    RectTransform& root = FullScreen("HouseAd", canvas);
    Image(root, kAdBackdrop);

    RectTransform& top = engine::CreateUiElement("Top", root);
    // Anchored to both upper corners with a pivot on the top edge: the width follows the screen,
    // as the 0 in the size adds nothing to it, and the bar hangs 130 units down.
    top.SetAnchors({0, 1}, {1, 1});
    top.SetPivot({0.5f, 1});
    top.SetSizeDelta({0, 130});
    RectTransform& tag = Element("AdTag", top, {0, 0}, {84, 46});
    tag.SetAnchors({0, 0.5f}, {0, 0.5f});
    tag.SetAnchoredPosition({70, 0});
    Image(tag, kTagColor, "ui_button");
    Label("Text", tag, {0, 0}, {84, 46}, 28, true, kInk).SetText("AD");
    _status = &Label("Status", top, {0, 0}, {420, 60}, 32, true);

    // The countdown and the close button are laid over each other in this corner; ShowCountdown
    // keeps just one of them active.
    RectTransform& corner = Element("Corner", top, {0, 0}, {92, 92});
    corner.SetAnchors({1, 0.5f}, {1, 0.5f});
    corner.SetAnchoredPosition({-70, 0});
    RectTransform& countdown = Element("Countdown", corner, {0, 0}, {92, 92});
    Image(countdown, {1, 1, 1, 0.18f}, "ui_circle");
    _countdownText = &Label("Seconds", countdown, {0, 0}, {92, 92}, 40, true);
    _countdown = &countdown.gameObject();
    _close = &Button("HouseAdClose", corner, {0, 0}, {92, 92}, {0.92f, 0.93f, 0.96f, 1}, "\u00d7",
                     60, kInk);
    _close->OnClickAsObservable()
        .Subscribe([this](const engine::Unit&) { CloseAd(); })
        .AddTo(*this);

    RectTransform& card = Element("HouseAdCard", root, {0, 40}, {600, 800});
    _cardImage = &Image(card, Color::White());
    // Clicked like a button, but not one: a player looking for the screen's buttons
    // finds the close button.
    _cardButton = &card.gameObject().AddComponent<engine::PointerEventReceiver>();
    _cardButton->OnPointerClickAsObservable()
        .Subscribe([this](const engine::PointerEventData&) {
            if (_onAdClick)
                _onAdClick();
        })
        .AddTo(*this);
    RectTransform& band = Element("TitleBand", card, {0, -330}, {600, 140});
    Image(band, {0, 0, 0, 0.55f});
    _cardTitle = &Label("Title", band, {0, 22}, {560, 70}, 48, true);
    Label("Play", band, {0, -36}, {560, 40}, 26, false, kTagColor).SetText("Play it in Deepdrop");
    _cardTip = &Label("Tip", root, {0, -470}, {600, 120}, 30, false, {0.85f, 0.88f, 0.95f, 1},
                      engine::TextOverflow::Shrink);
    _adRoot = &root.gameObject();
    root.gameObject().SetActive(false);
}

// Starts the ad afresh, overwriting the state and callbacks of any earlier one, which is why
// HouseAdNetwork::Show asks IsAdShowing first. The format, the time and the reward flag are set
// before ShowCountdown, which reads all three to choose the corner's contents and the status text.
void HouseAdScreen::ShowAd(AdFormat format, const Card& card, float seconds,
                           std::function<void()> onReward, std::function<void()> onClick,
                           std::function<void()> onClosed) {
    _adFormat = format;
    _adShowing = true;
    _rewardEarned = false;
    _secondsLeft = seconds;
    _onReward = std::move(onReward);
    _onAdClick = std::move(onClick);
    _onClosed = std::move(onClosed);
    if (engine::UiImage* image = _cardImage.Get()) {
        image->SetSprite(card.sprite);
        image->SetColor(card.sprite.empty() ? Color{0.2f, 0.3f, 0.5f, 1} : Color::White());
    }
    if (engine::UiText* title = _cardTitle.Get())
        title->SetText(card.title);
    if (engine::UiText* tip = _cardTip.Get())
        tip->SetText("Tip: " + card.tip);
    if (engine::GameObject* root = _adRoot.Get())
        root->SetActive(true);
    ShowCountdown();
}

// Counts down on unscaled time, so an ad runs on while the game is paused. The reward is paid only
// in the frame where the count passes from above 0 to 0: with 0.01 s left, a frame of 0.016 s
// clamps it to 0 and pays, and in the next frame wasCounting is false. The ad stays up after
// paying, until the player closes it.
void HouseAdScreen::Update() {
    if (!_adShowing)
        return;
    const bool wasCounting = _secondsLeft > 0;
    _secondsLeft = std::max(0.0, _secondsLeft - engine::Time::UnscaledDeltaTime());
    if (wasCounting && _secondsLeft <= 0 && _adFormat == AdFormat::Rewarded) {
        _rewardEarned = true;
        if (auto reward = std::exchange(_onReward, nullptr))
            reward();
    }
    ShowCountdown();
}

// Rounds up, so 7.2 s reads as 8 and 0.3 s as 1; 0 appears only when the time is really over.
int HouseAdScreen::SecondsLeft() const {
    return static_cast<int>(std::ceil(_secondsLeft));
}

// The button's own flag is not enough, as it says nothing about whether an ad is running;
// _adShowing is asked first.
bool HouseAdScreen::IsCloseShown() const {
    const engine::Button* close = _close.Get();
    return _adShowing && close && close->IsActiveAndEnabled();
}

// Brings the corner and the status line in step with the time left. An interstitial of 5 s shows 5
// down to 1 in the corner and then the close button. A rewarded ad has the close button from the
// first frame, so its seconds are told in the status line instead.
void HouseAdScreen::ShowCountdown() {
    const bool counting = _secondsLeft > 0;
    const bool rewarded = _adFormat == AdFormat::Rewarded;
    if (engine::UiText* text = _countdownText.Get())
        text->SetText(std::to_string(SecondsLeft()));
    // A rewarded ad may be left at any time (without its reward); an interstitial once
    // its countdown is over.
    const bool closable = rewarded || !counting;
    if (engine::GameObject* countdown = _countdown.Get())
        countdown->SetActive(!closable);
    if (engine::Button* close = _close.Get())
        close->gameObject().SetActive(closable);
    if (engine::UiText* status = _status.Get()) {
        if (!rewarded)
            status->SetText(counting ? "" : "Thanks for watching");
        else if (_rewardEarned)
            status->SetText("Reward earned!");
        else
            status->SetText("Reward in " + std::to_string(SecondsLeft()));
    }
}

// Ends the ad once; a further call finds _adShowing false. Dropping the reward callback makes an
// early close final, without pay. The closed callback is taken out of its slot and run last, when
// the ad is already down, so a listener may start another without losing the new callback.
void HouseAdScreen::CloseAd() {
    if (!_adShowing)
        return;
    _adShowing = false;
    _onReward = nullptr;
    _onAdClick = nullptr;
    if (engine::GameObject* root = _adRoot.Get())
        root->SetActive(false);
    if (auto closed = std::exchange(_onClosed, nullptr))
        closed();
}

// --- the banner ---

void HouseAdScreen::BuildBanner() {
    RectTransform& canvas = CanvasUnder(gameObject(), "HouseBannerCanvas", kBannerSortingOrder);
    RectTransform& root = FullScreen("HouseBannerArea", canvas);
    RectTransform& banner = engine::CreateUiElement("HouseBanner", root);
    // Stretched from the left corner to the right along the bottom edge; ShowBanner sets the edge
    // and the height again each time.
    banner.SetAnchors({0, 0}, {1, 0});
    banner.SetPivot({0.5f, 0});
    banner.SetSizeDelta({0, 112});
    _bannerBack = &Image(banner, Color::White());
    RectTransform& art = engine::CreateUiElement("Art", banner);
    art.FillParent({6, 6}, {6, 6});
    _bannerArt = &Image(art, Color::White(), "ad_banner");
    auto& clicks = banner.gameObject().AddComponent<engine::PointerEventReceiver>();
    clicks.OnPointerClickAsObservable()
        .Subscribe([this](const engine::PointerEventData&) {
            if (_onBannerClick)
                _onBannerClick();
        })
        .AddTo(*this);
    RectTransform& tag = Element("AdTag", banner, {0, 0}, {56, 32});
    tag.SetAnchors({0, 1}, {0, 1});
    tag.SetAnchoredPosition({40, -24});
    Image(tag, kTagColor, "ui_button");
    Label("Text", tag, {0, 0}, {56, 32}, 20, true, kInk).SetText("AD");
    _bannerText = &Label("Text", banner, {90, 0}, {470, 90}, 30, true, Color::White(),
                         engine::TextOverflow::Shrink);
    _banner = &banner;
    _bannerRoot = &root.gameObject();
    root.gameObject().SetActive(false);
}

// Also called while the banner is already up, for a new card or colour, so it sets everything
// again and replaces the click callback. Anchors and pivot move to the same edge, y 1 for the top
// and 0 for the bottom: the banner touches that edge at offset 0 and its height grows towards the
// middle of the screen.
void HouseAdScreen::ShowBanner(const Card& card, engine::Color background, float heightUnits,
                               BannerPosition position, std::function<void()> onClick) {
    _onBannerClick = std::move(onClick);
    if (RectTransform* banner = _banner.Get()) {
        const bool top = position == BannerPosition::TopCenter;
        banner->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
        banner->SetPivot({0.5f, top ? 1.0f : 0.0f});
        banner->SetSizeDelta({0, heightUnits});
        banner->SetAnchoredPosition({0, 0});
    }
    if (engine::UiImage* back = _bannerBack.Get())
        back->SetColor(background);
    if (engine::UiText* text = _bannerText.Get())
        text->SetText(card.title + ": dig deeper in Deepdrop");
    if (engine::GameObject* root = _bannerRoot.Get())
        root->SetActive(true);
}

// Drops the click callback as well, so nothing of the caller is held while the banner is down; the
// next ShowBanner brings a new one.
void HouseAdScreen::HideBanner() {
    _onBannerClick = nullptr;
    if (engine::GameObject* root = _bannerRoot.Get())
        root->SetActive(false);
}

bool HouseAdScreen::IsBannerShown() const {
    const engine::GameObject* root = _bannerRoot.Get();
    return root && root->ActiveSelf();
}

}  // namespace Ads
