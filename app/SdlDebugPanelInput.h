#pragma once
// The debug panel's desktop input, on Dear ImGui's SDL2 platform backend: the keyboard,
// typed text, the wheel and the mouse cursor's shape, and the toggles: F1, and the
// backquote key while no field of the panel is being typed into. The mouse's presses
// reach the panel as the pointer's touches (DebugPanel::FilterPointer), so only where
// it hovers with no button down is told here.
//
// Made after the panel and gone before it: it starts and shuts down ImGui's backend on
// the panel's context. Main thread only.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include "app/WindowGeometry.h"
#include "engine/debugpanel/DebugPanel.h"

namespace app {

class SdlDebugPanelInput {
  public:
    SdlDebugPanelInput(SDL_Window* window, engine::DebugPanel& panel);
    ~SdlDebugPanelInput();
    SdlDebugPanelInput(const SdlDebugPanelInput&) = delete;
    SdlDebugPanelInput& operator=(const SdlDebugPanelInput&) = delete;

    // Looks at every event before the game does. True when the event is the panel's
    // alone (a toggle, or a key typed into one of its fields): the game then ignores it.
    bool Handle(const SDL_Event& event, const PointerMapping& mapping);

  private:
    void Forward(const SDL_Event& event);

    engine::DebugPanel& panel_;
};

}  // namespace app
