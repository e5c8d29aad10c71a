#pragma once
// How a text is set: the font asset by name, its size, colour and alignment, and what to
// do when it does not fit its box. Shared by world-space text and UI text; the renderer
// measures and lays it out.

#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// What a text does when it is wider or taller than its box.
enum class TextOverflow {
    Overflow,  // runs past the box
    Wrap,      // breaks lines at spaces (then overflows vertically)
    Shrink,    // wraps, then shrinks the size down to minSize until it fits
};

struct TextStyle {
    std::string font = "NotoSans";  // a font asset name (engine/render/FontCatalog.h)
    float size = 36;                // UI: pixels of the canvas; world: world units
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Center;
    TextOverflow overflow = TextOverflow::Overflow;
    float minSize = 10;  // the smallest size Shrink goes down to
    bool bold = false;
};

}  // namespace engine
