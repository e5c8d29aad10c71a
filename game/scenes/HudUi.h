#pragma once
// The game scene's heads-up display, kept inside the screen's safe area: a backing band
// across the top that the field never shows through, the coin, star and gem counters,
// the depth gauge with its icons, the strip at the bottom kept for the banner ad (the
// field is seen between the band and the strip: FieldViewport), and (on a canvas of its own, above
// the options panel's dim so that it also closes the panel) the settings button in the top-right
// corner. The level text is the flow's (FlowPanels.h), placed by the same layout.

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/DepthInfoManager.h"
#include "game/scenes/CounterUi.h"

namespace Scenes {

struct Hud {
    engine::RectTransform* safeArea = nullptr;     // the HUD's content
    engine::RectTransform* band = nullptr;         // the top band's backing
    engine::RectTransform* bannerStrip = nullptr;  // kept for the banner ad
    RewardCounters counters;
    Scripts::Player::DepthInfoManager* depth = nullptr;
    engine::Button* settingsButton = nullptr;
};

// Call inside the scene's builder.
Hud BuildHud(const CounterParticles& particles);

}  // namespace Scenes
