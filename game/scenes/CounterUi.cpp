/*
 * Builds the HUD's reward counters and the depth gauge, and connects coin and star earnings to
 * their counters. Counter makes the part that the three counters share: a corner-anchored root, an
 * animated body, a shaken pivot and the sweeper component that runs them. BuildCounters adds the
 * labels, sounds and gem gauge, then calls ConnectEarnings once the sweepers exist. The gauge is
 * separate: its two bars go to DepthInfoManager, and DepthGaugeMarkers moves the icons along them.
 */
#include "game/scenes/CounterUi.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/audio/GameClips.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/GaugeFill.h"
#include "game/rewards/ParticleUIAttractor.h"
#include "game/rewards/StarManager.h"
#include "game/ui/DepthGaugeMarkers.h"

namespace Scenes {

namespace {

using engine::AnimatedProperty;
using engine::RectTransform;
using engine::Vec2;
using Scripts::Player::ItemSweeper;
namespace Clips = Scripts::Services::GameClips;

// Used for the transitions as well as the clips, so fading out and in take the same time.
constexpr float kShowSeconds = 0.15f;

// Hidden: faded out and nudged up; shown: in place.
engine::AnimatorController ShowHideController() {
    // Each curve has a single key, so a clip holds one still pose. The movement that is seen comes
    // from the transition blending between the two poses. The empty path is the animator's own
    // object and "Body" is its child.
    auto pose = [](const char* name, float alpha, float y) {
        return engine::AnimationClip{
            name,
            kShowSeconds,
            false,
            {{"", AnimatedProperty::Alpha, engine::CurveInterpolation::Linear, {{0, alpha}}},
             {"Body", AnimatedProperty::PositionY, engine::CurveInterpolation::Linear, {{0, y}}}}};
    };
    engine::AnimatorController controller;
    controller.name = "ItemCounter";
    // Starts true, so the hide transition doesn't fire until something clears it.
    controller.parameters = {{"IsActive", engine::AnimatorParameterType::Bool, 1}};
    controller.states = {{"Shown", "CounterShown"}, {"Hidden", "CounterHidden"}};
    engine::AnimatorTransition hide{
        "Shown", "Hidden", {{"IsActive", engine::AnimatorConditionMode::IfNot}}};
    hide.duration = kShowSeconds;
    engine::AnimatorTransition show{
        "Hidden", "Shown", {{"IsActive", engine::AnimatorConditionMode::If}}};
    show.duration = kShowSeconds;
    controller.transitions = {hide, show};
    controller.clips = {pose("CounterShown", 1, 0), pose("CounterHidden", 0, 40)};
    return controller;
}

// Positions passed here count from the parent's middle, which is why callers start from minus half
// the width to reach the left edge.
RectTransform& Element(const std::string& name, RectTransform& parent, Vec2 at, Vec2 size) {
    RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// Counts reach the int limit: a long one shrinks to fit its box, on one line.
engine::UiText& Text(RectTransform& parent, const std::string& name, Vec2 at, Vec2 size,
                     float fontSize, engine::TextAlignment alignment) {
    auto& text = Element(name, parent, at, size).gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = fontSize;
    // The smallest size that shrinking may reach is a quarter of the normal one: 8.5 for a count
    // set at 34.
    style.minSize = fontSize / 4;
    style.overflow = engine::TextOverflow::ShrinkLine;
    style.bold = true;
    style.alignment = alignment;
    text.SetStyle(style);
    text.SetRaycastTarget(false);
    return text;
}

// A counter: a panel (the shaken pivot) with an icon, the count and a flash.
template <class Sweeper>
Sweeper& Counter(RectTransform& hud, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size,
                 const char* icon, engine::ParticleSystem* particles) {
    // Anchor and pivot are the same corner, so `at` is the distance between the counter's corner
    // and the HUD's. For a top left counter, {0, 1}, moving inward means positive x and negative
    // y.
    RectTransform& root = engine::CreateUiElement(name, hud);
    root.SetAnchors(anchor, anchor);
    root.SetPivot(anchor);
    root.SetAnchoredPosition(at);
    root.SetSizeDelta(size);
    // The show and hide clips animate the alpha of this object, and the group carries it to
    // everything below.
    root.gameObject().AddComponent<engine::CanvasGroup>();
    // Body and pivot are separate layers because both move: the animator writes the body's height,
    // while the shake moves the pivot. On a single object the two would overwrite each other.
    RectTransform& body = engine::CreateUiElement("Body", root);
    body.FillParent();
    RectTransform& pivot = engine::CreateUiElement("Pivot", body);
    pivot.FillParent();
    auto& panel = pivot.gameObject().AddComponent<engine::UiImage>();
    panel.SetSprite("ui_panel");
    panel.SetColor({0, 0, 0, 0.45f});
    // Leaves 8 units around the icon. In a panel of 200 by 60 the icon is 44 wide and its centre
    // is at -100 + 8 + 22 = -70, so it covers x -92 to -48.
    const float iconSize = size.y - 16;
    Element("Icon", pivot, {-size.x / 2 + 8 + iconSize / 2, 0}, {iconSize, iconSize})
        .gameObject()
        .AddComponent<engine::UiImage>()
        .SetSprite(icon);
    RectTransform& flash = Element("Flash", pivot, {0, 0}, size);
    flash.gameObject().AddComponent<engine::UiImage>().SetColor({1, 1, 1, 0.5f});

    auto& sweeper = root.gameObject().AddComponent<Sweeper>();
    sweeper.pivotObject = &pivot;
    sweeper.imgFlash = &flash.gameObject();
    // Has to be on the root, since the clips' paths are relative to the animator's object.
    sweeper.animator = &root.gameObject().AddComponent<engine::Animator>();
    sweeper.animator->SetController(ShowHideController());
    // The particle system is optional. Without one, the sweeper's attractor field is left as it
    // was.
    if (particles) {
        auto& attractor = particles->gameObject().AddComponent<Scripts::UI::ParticleUIAttractor>();
        attractor._ps = particles;
        // Particles fly to the pivot and not the root, so they head for the panel as it is drawn,
        // shake included.
        attractor.SetUITarget(&pivot);
        sweeper.particleUIAttractor = &attractor;
    }
    return sweeper;
}

// Places the count to the right of the icon. In a panel of 200 by 60 the label is 132 wide around
// x 30, so it covers -36 to 96: 12 units clear of the icon and 4 short of the panel's edge.
void CountLabel(ItemSweeper& sweeper, Vec2 size) {
    sweeper.tmpBeginValue = &Text(*sweeper.pivotObject, "Count", {size.y / 2, 0},
                                  {size.x - size.y - 8, size.y}, 34, engine::TextAlignment::Left);
}

constexpr float kGaugeHeight = 560;
constexpr float kGaugeBarX = 11;
constexpr float kMarkerSize = 30;

// Returns the coloured fill and not the track, because the fill is what the depth manager changes.
// The fill stretches over the whole track, so the track's size sets the bar's size.
engine::Graphic& DepthBar(RectTransform& gauge, const std::string& name, float x,
                          engine::Color color) {
    RectTransform& track = Element(name, gauge, {x, 0}, {10, kGaugeHeight});
    track.gameObject().AddComponent<engine::UiImage>().SetColor({0.1f, 0.1f, 0.15f, 0.75f});
    RectTransform& fill = engine::CreateUiElement("Fill", track);
    fill.FillParent();
    engine::Graphic& bar = Scripts::Player::AddGaugeImage(fill.gameObject(), {}, true);
    bar.SetColor(color);
    return bar;
}

// An icon riding a bar at its fill's tip (DepthGaugeMarkers moves it).
RectTransform& Marker(RectTransform& gauge, const std::string& name, float x, const char* sprite,
                      engine::Color color) {
    RectTransform& marker = engine::CreateUiElement(name, gauge);
    // Anchored to the gauge's bottom edge, so its y is a height above the bottom: 0 is the lowest
    // point and kGaugeHeight the top, where it starts.
    marker.SetAnchors({0.5f, 0}, {0.5f, 0});
    marker.SetSizeDelta({kMarkerSize, kMarkerSize});
    marker.SetAnchoredPosition({x, kGaugeHeight});
    auto& image = marker.gameObject().AddComponent<engine::UiImage>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return marker;
}

}  // namespace

// Hangs from the middle of the HUD's right edge. The bars stand 11 units either side of the
// gauge's centre and the markers are 30 wide, so a marker reaches 26 units out, exactly half of
// the gauge's width of 52.
Scripts::Player::DepthInfoManager& BuildDepthGauge(RectTransform& hud) {
    RectTransform& gauge = engine::CreateUiElement("DepthGauge", hud);
    gauge.SetAnchors({1, 0.5f}, {1, 0.5f});
    gauge.SetPivot({1, 0.5f});
    gauge.SetAnchoredPosition({-6, -60});
    gauge.SetSizeDelta({52, kGaugeHeight});
    auto& depth = gauge.gameObject().AddComponent<Scripts::Player::DepthInfoManager>();
    // Shared by the ceiling's bar and its marker, so the two read as one thing.
    const engine::Color ceilingColor{0.95f, 0.4f, 0.35f, 1};
    depth.ceilingSlider = &DepthBar(gauge, "Ceiling", -kGaugeBarX, ceilingColor);
    depth.ballSlider = &DepthBar(gauge, "Ball", kGaugeBarX, {0.95f, 0.95f, 1, 1});
    // The goal at the bottom; the ceiling and the ball ride their bars.
    Element("Goal", gauge, {0, -kGaugeHeight / 2 - 20}, {34, 34})
        .gameObject()
        .AddComponent<engine::UiImage>()
        .SetSprite("icon_flag");
    auto& markers = gauge.gameObject().AddComponent<Scripts::UI::DepthGaugeMarkers>();
    // The markers read the fills through the depth manager, so they need it and both marker
    // objects set.
    markers.gauge = &depth;
    markers.ceilingMarker =
        &Marker(gauge, "CeilingMarker", -kGaugeBarX, "icon_ceiling", ceilingColor);
    markers.ballMarker = &Marker(gauge, "BallMarker", kGaugeBarX, "ball", engine::Color::White());
    return depth;
}

// Builds the counters in the order coin, star, gem. The particle systems may be null, in which
// case a counter works without an attractor.
RewardCounters BuildCounters(RectTransform& hud, const CounterParticles& particles) {
    RewardCounters counters;
    const Vec2 itemSize = HudLayout::kCounterSize;
    counters.coin = &Counter<ItemSweeper>(hud, "CoinCounter", {0, 1}, HudLayout::kCoinAt, itemSize,
                                          "coin", particles.coins);
    CountLabel(*counters.coin, itemSize);
    counters.coin->pointClip = engine::AudioClips::Load(Clips::CoinCount);
    // The coin's haptic is set to half the star's 0.6.
    counters.coin->hapticPower = 0.3f;

    counters.star = &Counter<ItemSweeper>(hud, "StarCounter", {0, 1}, HudLayout::kStarAt, itemSize,
                                          "star", particles.stars);
    CountLabel(*counters.star, itemSize);
    counters.star->pointClip = engine::AudioClips::Load(Clips::StarCount);
    counters.star->hapticPower = 0.6f;

    const Vec2 gemSize = HudLayout::kGemSize;
    // Top right, {1, 1}, unlike the other two. This one shows a power and a gauge in place of a
    // count, so CountLabel isn't used for it.
    auto& gem = Counter<Scripts::Player::GemSweeper>(hud, "GemCounter", {1, 1}, HudLayout::kGemAt,
                                                     gemSize, "gem", particles.gems);
    gem.textType = Scripts::Player::WorldTextType::Gem;
    gem.isForceShow = true;  // the power is always in view
    gem.pointClip = engine::AudioClips::Load(Clips::GemCount);
    gem.powerUpClip = engine::AudioClips::Load(Clips::PowerUp);
    gem.powerUpCountClip = engine::AudioClips::Load(Clips::PowerCount);
    // Same left offset as the count labels, but 14 below the middle, which leaves the upper part
    // for the power text. The width gives up 16 units and not 8, so the gauge ends 8 short of the
    // panel's edge.
    RectTransform& track = Element("GaugeTrack", *gem.pivotObject, {gemSize.y / 2, -14},
                                   {gemSize.x - gemSize.y - 16, 14});
    track.gameObject().AddComponent<engine::UiImage>().SetColor({0.1f, 0.1f, 0.15f, 0.9f});
    RectTransform& fill = engine::CreateUiElement("GaugeFill", track);
    fill.FillParent();
    engine::Graphic& gauge = Scripts::Player::AddGaugeImage(fill.gameObject());
    gauge.SetColor({0.45f, 0.95f, 0.8f, 1});
    // Empties the gauge, so it doesn't show full before the first gem arrives.
    Scripts::Player::SetGaugeFill(&gauge, 0);
    gem.imgExpGauge = &gauge;
    // Tall enough for the scripts that stand taller than Latin (Arabic, Devanagari).
    gem.tmpPower = &Text(*gem.pivotObject, "Power", {gemSize.y / 2, 12},
                         {gemSize.x - gemSize.y - 16, 40}, 28, engine::TextAlignment::Left);
    // Shows the starting power of 1 straight away, so the label isn't blank until the first
    // change.
    Scripts::Player::GemSweeper::ShowPower(*gem.tmpPower, 1);
    // "POWER UP!" rises from over the middle of the field, below the top band.
    RectTransform& spot = engine::CreateUiElement("PowerUpSpot", hud);
    spot.SetAnchors({0.5f, 1}, {0.5f, 1});
    spot.SetSizeDelta({10, 10});
    spot.SetAnchoredPosition({0, -HudLayout::kBandHeight - HudLayout::kPowerUpDrop});
    gem.powerUpTextPivot = &spot;
    counters.gem = &gem;
    // Comes last because it needs the finished coin and star counters. The gem counter isn't
    // connected here.
    ConnectEarnings(counters);
    return counters;
}

// Subscribes the counters to the managers' events. A manager that doesn't exist yet is skipped and
// not tried again, so the managers must be created before the counters. BuildCounters already
// calls this, and a second call for the same counters would count each earning twice.
void ConnectEarnings(const RewardCounters& counters) {
    // What is earned counts at once; the particles only show it arriving.
    engine::Ref<Scripts::Player::ItemSweeper> coin = counters.coin;
    // The callbacks hold checked references and not raw pointers, and test them on each event, in
    // case the counter is destroyed while its manager lives on.
    engine::Ref<Scripts::Player::ItemSweeper> star = counters.star;
    if (auto* coins = Scripts::Player::CoinManager::Instance(); coins && coin)
        coins->OnCoinsEarned()
            .Subscribe([coin](int n) {
                if (auto* c = coin.Get())
                    c->Earn(n);
            })
            .AddTo(*counters.coin);
    // AddTo ties the subscription to the counter's life. The dereference is covered by the check
    // of `star` in the condition.
    if (auto* stars = Scripts::Player::StarManager::Instance(); stars && star)
        stars->OnStarWon()
            .Subscribe([star](Scripts::Player::Star*) {
                // The star itself isn't used: each event adds exactly one, whereas a coin event
                // brings its own amount.
                if (auto* s = star.Get())
                    s->Earn(1);
            })
            .AddTo(*counters.star);
}

}  // namespace Scenes
