#include "game/scenes/HudUi.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "game/scenes/ScreenOrder.h"
#include "game/ui/UiKit.h"

namespace Scenes {

namespace {

using Scripts::UI::CreateFill;
using Scripts::UI::CreateSafeArea;
using Scripts::UI::CreateScreenCanvas;

// The band's backing reaches well above the safe area, over any notch.
constexpr float kBandOverreach = 400;

engine::RectTransform& BuildBand(engine::RectTransform& safe) {
    engine::RectTransform& band = engine::CreateUiElement("TopBand", safe);
    band.SetAnchors({0, 1}, {1, 1});
    band.SetPivot({0.5f, 1});
    band.SetOffsetMin({-kBandOverreach, -HudLayout::kBandHeight});
    band.SetOffsetMax({kBandOverreach, kBandOverreach});
    auto& image = band.gameObject().AddComponent<engine::UiImage>();
    image.SetColor({0.05f, 0.06f, 0.11f, 0.94f});
    image.SetRaycastTarget(false);
    // A thin lit edge where the field begins.
    engine::RectTransform& edge = engine::CreateUiElement("Edge", band);
    edge.SetAnchors({0, 0}, {1, 0});
    edge.SetPivot({0.5f, 1});
    edge.SetSizeDelta({0, 4});
    auto& line = edge.gameObject().AddComponent<engine::UiImage>();
    line.SetColor({0.35f, 0.4f, 0.6f, 0.9f});
    line.SetRaycastTarget(false);
    return band;
}

// Under the banner when one is up, and a quiet floor for the field when none is. It
// takes the touches there: the blocks it covers are out of play.
engine::RectTransform& BuildBannerStrip(engine::RectTransform& canvas) {
    engine::RectTransform& strip = engine::CreateUiElement("BannerStrip", canvas);
    strip.SetAnchors({0, 0}, {1, 0});
    strip.SetPivot({0.5f, 0});
    strip.SetOffsetMin({-kBandOverreach, -kBandOverreach});
    strip.SetOffsetMax({kBandOverreach, HudLayout::kBannerStripHeight});
    strip.gameObject().AddComponent<engine::UiImage>().SetColor({0.05f, 0.06f, 0.11f, 0.94f});
    engine::RectTransform& edge = engine::CreateUiElement("Edge", strip);
    edge.SetAnchors({0, 1}, {1, 1});
    edge.SetPivot({0.5f, 0});
    edge.SetSizeDelta({0, 4});
    auto& line = edge.gameObject().AddComponent<engine::UiImage>();
    line.SetColor({0.35f, 0.4f, 0.6f, 0.9f});
    line.SetRaycastTarget(false);
    return strip;
}

}  // namespace

Hud BuildHud(const CounterParticles& particles) {
    Hud hud;
    engine::RectTransform& canvas = CreateScreenCanvas("HUD", ScreenOrder::kHud);
    engine::RectTransform& safe = CreateSafeArea(canvas);
    hud.safeArea = &safe;
    hud.band = &BuildBand(safe);
    // On a canvas scaled by the screen's width, as the banner's own is: the strip is
    // where the banner is on any screen shape.
    engine::RectTransform& stripCanvas = engine::CreateCanvas("BannerStripCanvas");
    stripCanvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(ScreenOrder::kHud);
    hud.bannerStrip = &BuildBannerStrip(stripCanvas);
    hud.counters = BuildCounters(safe, particles);
    hud.depth = &BuildDepthGauge(safe);

    engine::RectTransform& buttonCanvas =
        CreateScreenCanvas("SettingsButtonCanvas", ScreenOrder::kSettingsButton);
    engine::RectTransform& buttonArea = CreateSafeArea(buttonCanvas);
    hud.settingsButton =
        &Scripts::UI::CreateIconButton(buttonArea, "SettingsButton", "icon_settings",
                                       HudLayout::kSettingsAt, HudLayout::kSettingsSize, {1, 1});
    return hud;
}

}  // namespace Scenes
