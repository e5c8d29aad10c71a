#pragma once
// The game's touch surface: an event system and a full-screen, invisible UI element
// behind every other UI. Its presses and releases drive InputManager (made here), and the
// block swiper (made here, on the surface) takes its pointer events to move blocks.

namespace Scenes {

void BuildTouchSurface();

}  // namespace Scenes
