#pragma once
// In which order the game scene's canvases are drawn (and hit): the touch surface at the
// bottom, then the HUD, the flow's screens (ready, result) over it, the options panel
// with its dim over everything of the level, the settings button above that dim (it
// closes the panel too), and the scene changer's cover (1000) above all.

namespace Scenes::ScreenOrder {

inline constexpr int kTouchSurface = 0;
inline constexpr int kHud = 10;
inline constexpr int kFlow = 20;
inline constexpr int kOptions = 30;
inline constexpr int kSettingsButton = 35;

}  // namespace Scenes::ScreenOrder
