#include "game/scenes/CounterUi.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/audio/GameClips.h"
#include "game/rewards/GaugeFill.h"
#include "game/rewards/ParticleUIAttractor.h"

namespace Scenes {

namespace {

using engine::AnimatedProperty;
using engine::RectTransform;
using engine::Vec2;
using Scripts::Player::ItemSweeper;
namespace Clips = Scripts::Services::GameClips;

constexpr float kShowSeconds = 0.15f;

// Hidden: faded out and nudged up; shown: in place.
engine::AnimatorController ShowHideController() {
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

RectTransform& Element(const std::string& name, RectTransform& parent, Vec2 at, Vec2 size) {
    RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

engine::UiText& Text(RectTransform& parent, const std::string& name, Vec2 at, Vec2 size,
                     float fontSize, engine::TextAlignment alignment) {
    auto& text = Element(name, parent, at, size).gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = fontSize;
    style.bold = true;
    style.alignment = alignment;
    text.SetStyle(style);
    return text;
}

// A counter: a panel (the shaken pivot) with an icon, the count and a flash.
template <class Sweeper>
Sweeper& Counter(RectTransform& hud, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size,
                 const char* icon, engine::ParticleSystem* particles) {
    RectTransform& root = engine::CreateUiElement(name, hud);
    root.SetAnchors(anchor, anchor);
    root.SetPivot(anchor);
    root.SetAnchoredPosition(at);
    root.SetSizeDelta(size);
    root.gameObject().AddComponent<engine::CanvasGroup>();
    RectTransform& body = engine::CreateUiElement("Body", root);
    body.FillParent();
    RectTransform& pivot = engine::CreateUiElement("Pivot", body);
    pivot.FillParent();
    auto& panel = pivot.gameObject().AddComponent<engine::UiImage>();
    panel.SetSprite("ui_panel");
    panel.SetColor({0, 0, 0, 0.45f});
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
    sweeper.animator = &root.gameObject().AddComponent<engine::Animator>();
    sweeper.animator->SetController(ShowHideController());
    if (particles) {
        auto& attractor = particles->gameObject().AddComponent<Scripts::UI::ParticleUIAttractor>();
        attractor._ps = particles;
        attractor.SetUITarget(&pivot);
        sweeper.particleUIAttractor = &attractor;
    }
    return sweeper;
}

void CountLabel(ItemSweeper& sweeper, Vec2 size) {
    sweeper.tmpBeginValue = &Text(*sweeper.pivotObject, "Count", {size.y / 2, 0},
                                  {size.x - size.y - 8, size.y}, 34, engine::TextAlignment::Left);
}

engine::Graphic& DepthBar(RectTransform& gauge, const std::string& name, float x,
                          engine::Color color) {
    RectTransform& track = Element(name, gauge, {x, 0}, {10, 600});
    track.gameObject().AddComponent<engine::UiImage>().SetColor({0.1f, 0.1f, 0.15f, 0.7f});
    RectTransform& fill = engine::CreateUiElement("Fill", track);
    fill.FillParent();
    engine::Graphic& bar = Scripts::Player::AddGaugeImage(fill.gameObject(), {}, true);
    bar.SetColor(color);
    return bar;
}

}  // namespace

Scripts::Player::DepthInfoManager& BuildDepthGauge(RectTransform& hud) {
    RectTransform& gauge = engine::CreateUiElement("DepthGauge", hud);
    gauge.SetAnchors({1, 0.5f}, {1, 0.5f});
    gauge.SetPivot({1, 0.5f});
    gauge.SetAnchoredPosition({-12, -40});
    gauge.SetSizeDelta({40, 600});
    auto& depth = gauge.gameObject().AddComponent<Scripts::Player::DepthInfoManager>();
    depth.ceilingSlider = &DepthBar(gauge, "Ceiling", -8, {0.9f, 0.35f, 0.3f, 1});
    depth.ballSlider = &DepthBar(gauge, "Ball", 8, {0.95f, 0.95f, 1, 1});
    return depth;
}

RewardCounters BuildCounters(RectTransform& hud, const CounterParticles& particles) {
    RewardCounters counters;
    const Vec2 itemSize{190, 64};
    counters.coin = &Counter<ItemSweeper>(hud, "CoinCounter", {0, 1}, {20, -20}, itemSize, "coin",
                                          particles.coins);
    CountLabel(*counters.coin, itemSize);
    counters.coin->pointClip = engine::AudioClips::Load(Clips::CoinCount);
    counters.coin->hapticPower = 0.3f;

    counters.star = &Counter<ItemSweeper>(hud, "StarCounter", {0, 1}, {20, -96}, itemSize, "star",
                                          particles.stars);
    CountLabel(*counters.star, itemSize);
    counters.star->pointClip = engine::AudioClips::Load(Clips::StarCount);
    counters.star->hapticPower = 0.6f;

    const Vec2 gemSize{260, 64};
    auto& gem = Counter<Scripts::Player::GemSweeper>(hud, "GemCounter", {1, 1}, {-20, -20}, gemSize,
                                                     "gem", particles.gems);
    gem.textType = Scripts::Player::WorldTextType::Gem;
    gem.isForceShow = true;  // the power is always in view
    gem.pointClip = engine::AudioClips::Load(Clips::GemCount);
    gem.powerUpClip = engine::AudioClips::Load(Clips::PowerUp);
    gem.powerUpCountClip = engine::AudioClips::Load(Clips::PowerCount);
    RectTransform& track = Element("GaugeTrack", *gem.pivotObject, {gemSize.y / 2, -14},
                                   {gemSize.x - gemSize.y - 16, 14});
    track.gameObject().AddComponent<engine::UiImage>().SetColor({0.1f, 0.1f, 0.15f, 0.9f});
    RectTransform& fill = engine::CreateUiElement("GaugeFill", track);
    fill.FillParent();
    engine::Graphic& gauge = Scripts::Player::AddGaugeImage(fill.gameObject());
    gauge.SetColor({0.45f, 0.95f, 0.8f, 1});
    Scripts::Player::SetGaugeFill(&gauge, 0);
    gem.imgExpGauge = &gauge;
    gem.tmpPower = &Text(*gem.pivotObject, "Power", {gemSize.y / 2, 12},
                         {gemSize.x - gemSize.y - 16, 30}, 28, engine::TextAlignment::Left);
    Scripts::Player::GemSweeper::ShowPower(*gem.tmpPower, 1);
    counters.gem = &gem;
    return counters;
}

}  // namespace Scenes
