#pragma once
// The game scene's touch surface: an event system and a full-screen, invisible UI
// element whose presses and releases drive InputManager.

namespace Scenes {

void BuildTouchSurface();

}  // namespace Scenes
