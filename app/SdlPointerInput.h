#pragma once
// Feeds SDL's mouse and touch events into the engine's EventPointer as one finger: the
// left mouse button, or the first finger on a touch screen (later fingers are ignored
// until it lifts). The mouse events SDL makes up from touches, and the touches it makes
// up from the mouse, are dropped, so one finger never counts twice. The finger is let
// go when the window loses focus, and when the mouse leaves the window while the button
// is no longer held (a release SDL did not see). A mouse that moves with no button held
// is no finger; it is told to engine::Hover (the game holds the field still under it).

#include <cstdint>
#include <functional>
#include <optional>

#include <SDL2/SDL_events.h>

#include "app/WindowGeometry.h"
#include "engine/input/EventPointer.h"

namespace app {

class SdlPointerInput {
  public:
    explicit SdlPointerInput(engine::EventPointer& pointer);

    // How window points map to the game's screen; set when the window or picture changes.
    void SetMapping(const PointerMapping& mapping) { mapping_ = mapping; }
    // Answers whether the left button is held right now (default: SDL's global state).
    void SetLeftButtonQuery(std::function<bool()> query) { leftHeld_ = std::move(query); }

    // Takes the event when it concerns the pointer; returns whether it did.
    bool Handle(const SDL_Event& event);
    // Lets go of whatever is down (focus lost, window closed).
    void Release();

    bool IsDown() const { return mouseDown_ || finger_.has_value(); }

  private:
    void Down(engine::Vec2 at);
    engine::Vec2 FingerPoint(const SDL_TouchFingerEvent& finger) const;

    engine::EventPointer& pointer_;
    PointerMapping mapping_;
    std::function<bool()> leftHeld_;
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;
};

}  // namespace app
