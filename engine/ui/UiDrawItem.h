#pragma once
// What the UI hands the renderer to draw: a flat list of images and texts in screen
// pixels (bottom-left origin), back to front, with the canvas's scale, the elements'
// colours and every canvas group's alpha already applied. The UI owns layout and
// events; the renderer owns pixels. The strings point into the UI's own elements and
// stay valid until the UI changes (draw the list in the frame it was made).

#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/TextStyle.h"

namespace engine {

struct UiDrawItem {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    Rect rect;                     // where on the screen, in pixels
    float rotationDegrees = 0;     // about the rect's centre, counter-clockwise
    Color color = Color::White();  // final tint, alpha included
    // Image: a texture or sprite asset by name; empty draws a plain rectangle of colour.
    std::string_view sprite;
    // Image: the part of the sprite shown, as fractions of it (bottom-left origin); a
    // filled image (a gauge) shows only part of its sprite in a smaller rect.
    Rect uv{0, 0, 1, 1};
    // Text: drawn inside rect; style.size is already in screen pixels and style.color is
    // replaced by `color`.
    std::string_view text;
    TextStyle style;
    // Drawing is cut to this rectangle when `clipped` (scroll areas' viewports).
    bool clipped = false;
    Rect clip;
};

using UiDrawList = std::vector<UiDrawItem>;

}  // namespace engine
