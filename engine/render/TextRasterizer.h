#pragma once
// What the text cache needs of a font library: metrics, widths and drawing lines of
// white glyphs into an image. The SDL2_ttf adapter is the real one (SdlTextRasterizer);
// tests may use a fixed-width stand-in.
//
// Fonts are named assets ("DejaVuSans"); `bold` picks the bold face. A font that
// cannot be found makes HasFont false (its library warns once, naming it).

#include <span>
#include <string_view>

#include "engine/render/Image.h"

namespace engine {

struct FontFace {
    std::string_view name;
    bool bold = false;
    int pixelSize = 16;
};

struct FontMetrics {
    int lineHeight = 0;  // from one baseline to the next
    int ascent = 0;
};

struct TextLine {
    std::string_view text;  // UTF-8
    int x = 0;              // left edge within the image, in pixels
    int y = 0;              // top edge within the image, in pixels
};

struct TextOutline {
    int pixels = 0;  // 0: none
    Rgba8 color{0, 0, 0, 255};
};

class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;
    virtual bool HasFont(const FontFace& face) = 0;
    virtual FontMetrics Metrics(const FontFace& face) = 0;
    virtual int Width(const FontFace& face, std::string_view text) = 0;
    // Draws the lines, the glyphs white with their coverage as alpha and the outline (if
    // any) around them, into `out`, which the caller sized.
    virtual void Draw(const FontFace& face, std::span<const TextLine> lines,
                      const TextOutline& outline, Image& out) = 0;
};

}  // namespace engine
