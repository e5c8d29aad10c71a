#pragma once
// Line breaking and fitting of a text into a box, on a rasterizer's measurements. Pure
// computation: the text cache calls it on a miss, tests call it directly.
//
// Lines break at '\n' always; with wrapping also before a line grows wider than the box:
// at spaces, between any two Chinese or Japanese characters (but not before a closing
// mark, a small kana or the long-vowel mark, nor after an opening mark), and inside a
// word (at a character) that is wider than the box alone.
// Shrink tries smaller sizes, one pixel at a time, down to the minimum, until the
// wrapped text fits the box; at the minimum it keeps that size even if it overflows.

#include <string_view>
#include <vector>

#include "engine/core/TextStyle.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

struct TextBox {
    float width = 0;   // pixels; 0: unbounded
    float height = 0;  // pixels; 0: unbounded
};

struct TextLayoutResult {
    int pixelSize = 0;
    std::vector<TextLine> lines;  // x aligned within `width`, y from the top
    int width = 0;                // of the widest line
    int height = 0;               // of all lines
    bool fits = true;             // within the box
};

// Lays `text` out at `face.pixelSize` (or smaller, when shrinking). The lines' x follow
// the alignment's horizontal part within the widest line. `out` keeps its memory.
void LayoutText(TextRasterizer& rasterizer, FontFace face, std::string_view text, TextBox box,
                TextOverflow overflow, int minPixelSize, TextAlignment alignment,
                TextLayoutResult& out);

// -1 left, 0 centre, 1 right; and -1 top, 0 middle, 1 bottom.
int HorizontalSide(TextAlignment alignment);
int VerticalSide(TextAlignment alignment);

}  // namespace engine
