#pragma once
// The game's SDL window and its renderer. The renderer asks for the GPU with vsync and
// falls back to SDL's software renderer when that cannot be had. The window remembers
// its last windowed bounds while it is full screen, so leaving full screen, and the
// placement saved at exit, come back to them.
//
// SDL's video must be initialised while one exists. Main thread only.

#include <string>
#include <vector>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include "app/WindowGeometry.h"

namespace app {

class SdlWindow {
  public:
    // Throws std::runtime_error with SDL's reason when no window can be made.
    SdlWindow(const std::string& title, const WindowPlacement& placement);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The usable bounds of every display, the primary first (what the window may fill).
    static std::vector<IntRect> UsableDisplayBounds();

    SDL_Window* Handle() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    Uint32 Id() const { return SDL_GetWindowID(window_); }
    bool HasVsync() const { return vsync_; }
    bool IsSoftware() const { return software_; }
    // The display's refresh rate in frames a second (60 when it does not say).
    int RefreshRate() const;

    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool IsMinimised() const;

    // The bounds in points now, and the last ones it had as a normal window.
    IntRect Bounds() const;
    IntRect WindowedBounds() const;
    // Call on every window event: keeps the windowed bounds up to date.
    void Track(const SDL_WindowEvent& event);

  private:
    void CreateRenderer();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool software_ = false;
    IntRect windowed_;
};

}  // namespace app
