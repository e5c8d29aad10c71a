#pragma once
// The game scene's options panel and the screens around it, built for its OptionManager:
// the dim, the window with its title, close cross, rows (sound and haptics switches, the
// levels row, the language row) and resume button, the levels screen opened from the levels
// row (a snapping grid of the levels reached; a completed one is played again through the
// flow), the language screen opened from the language row (LanguageUi.h), and the
// "Paused" overlay shown while the window is in the background. Other screens add their
// rows with OptionManager::AddRow after this, while the scene is built.

#include "engine/ui/Button.h"

namespace Scripts::UI {
class LanguageScreen;
class LevelSelectScreen;
class OptionManager;
}  // namespace Scripts::UI

namespace Scenes {

struct OptionsScreens {
    Scripts::UI::LevelSelectScreen* levels = nullptr;
    engine::Button* soundSwitch = nullptr;
    engine::Button* hapticSwitch = nullptr;
    engine::Button* levelsButton = nullptr;
    Scripts::UI::LanguageScreen* language = nullptr;
    engine::Button* languageButton = nullptr;
    engine::Button* resumeButton = nullptr;
};

// `openButton` is the HUD's settings button. Call inside the scene's builder, before the
// manager's Init.
OptionsScreens BuildOptionsPanel(Scripts::UI::OptionManager& options, engine::Button& openButton);

}  // namespace Scenes
