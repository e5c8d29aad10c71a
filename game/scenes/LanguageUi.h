#pragma once
// The options panel's language screen (game/ui/LanguageScreen.h): a window over the
// panel with its title, close cross, the arc of the fourteen languages (each named in its
// own script and font) and the note under it. `rowValue` is the language row's button
// text, which shows the choice. Built by BuildOptionsPanel, hidden until the row opens it.

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace Scripts::UI {
class LanguageScreen;
}

namespace Scenes {

Scripts::UI::LanguageScreen& BuildLanguageScreen(engine::RectTransform& canvas,
                                                 engine::UiText& rowValue);

}  // namespace Scenes
