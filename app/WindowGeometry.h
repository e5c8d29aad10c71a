#pragma once
// The window's arithmetic, free of SDL so it can be tested: where the game's picture
// sits in the window (letterboxed at the game's aspect), where the window opens, and how
// a window point becomes a game screen point.

#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace app {

// The game is drawn for a portrait phone: 720 x 1280 (9:16).
inline constexpr int kGameWidth = 720;
inline constexpr int kGameHeight = 1280;
// Room kept for the title bar and panels when the window is fitted to a screen.
inline constexpr int kWindowDecorationAllowance = 64;
inline constexpr int kMinWindowWidth = 90;
inline constexpr int kMinWindowHeight = 160;

struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const IntRect&) const = default;
};

// The largest rectangle of the game's aspect inside an output of outputWidth x
// outputHeight pixels, centred (top-left origin). Empty when the output is too small to
// hold a pixel of it (a 1 x 1 window).
IntRect Letterbox(int outputWidth, int outputHeight);

// Where the window was when the game last closed (points, top-left of the client area).
struct SavedWindow {
    IntRect bounds;
    bool fullscreen = false;
};

struct WindowPlacement {
    IntRect bounds;        // x, y only meaningful when `centered` is false
    bool centered = true;  // let the window open centred on the first display
    bool fullscreen = false;
};

// Picks where the window opens: an explicit size wins (centred); else a remembered
// placement, sized down to fit and moved back to the first display when no display
// shows enough of it; else 720 x 1280 scaled to fit the first display's usable height.
// `displays` are the displays' usable bounds, the first one primary (none: a 720 x 1280
// screen is assumed).
WindowPlacement ChooseWindowPlacement(std::span<const IntRect> displays,
                                      const std::optional<SavedWindow>& saved,
                                      const std::optional<IntRect>& requestedSize,
                                      bool fullscreenRequested);

// Turns window points (top-left origin, y down) into game screen pixels (bottom-left
// origin of the letterboxed picture, y up), given the window's size in points, the
// renderer's output in pixels (larger on a HiDPI screen) and the picture's place in it.
struct PointerMapping {
    int windowWidth = kGameWidth;
    int windowHeight = kGameHeight;
    int outputWidth = kGameWidth;
    int outputHeight = kGameHeight;
    IntRect picture{0, 0, kGameWidth, kGameHeight};

    engine::Vec2 ToScreen(float windowX, float windowY) const;
};

}  // namespace app
