/*
 * Folds SDL window events into two independent flags, focus lost and minimised, and tells the
 * caller only about events that flip the combined paused state.
 */
#include "app/DesktopLifecycle.h"

namespace app {

bool DesktopLifecycle::Handle(const SDL_WindowEvent& event) {
    const bool before = Paused();
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        default:
            break;
    }
    // Minimising a window that has already lost focus gives false: it was paused before and still
    // is.
    return Paused() != before;
}

}  // namespace app
