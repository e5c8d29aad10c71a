#pragma once
// When the desktop game counts as in the background, as a phone app would: the window
// lost the keyboard focus, or was minimised or hidden. Coming back (focus regained,
// restored, shown) brings it forward again. The runner pauses the game and its sound
// meanwhile and tells the scenes (the application-pause event).

#include <SDL2/SDL_events.h>

namespace app {

class DesktopLifecycle {
  public:
    // Takes a window event; returns true when it changed whether the game is paused.
    bool Handle(const SDL_WindowEvent& event);

    bool Paused() const { return focusLost_ || minimised_; }
    bool Focused() const { return !focusLost_; }
    bool Minimised() const { return minimised_; }

  private:
    bool focusLost_ = false;
    bool minimised_ = false;
};

}  // namespace app
