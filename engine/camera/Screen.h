#pragma once
// The output the game draws into: its size in pixels and the part of it that is safe
// from notches and rounded corners. The runner (window or headless surface) sets it;
// cameras take their aspect from it and the UI canvas scales to it. The default is a
// portrait phone, 720 x 1280, all of it safe.

#include "engine/core/Geometry.h"

namespace engine {

class Screen {
  public:
    static int Width();
    static int Height();
    // Sizes below 0 count as 0 (a minimised window): nothing is drawn then.
    static void SetSize(int width, int height);
    // In pixels, bottom-left origin. Resizing resets it to the whole screen.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    static void Reset();
};

}  // namespace engine
