#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest prefix of `word` (at a character boundary, at least one character) that
// fits `width`.
std::size_t FittingPrefix(TextRasterizer& r, const FontFace& face, std::string_view word,
                          float width) {
    std::size_t best = 0;
    for (std::size_t end = 1; end <= word.size(); ++end) {
        if (end < word.size() && IsContinuationByte(word[end]))
            continue;
        if (best > 0 && r.Width(face, word.substr(0, end)) > width)
            break;
        best = end;  // the first character always goes, so that the text moves on
    }
    return best;
}

// Breaks one paragraph (no '\n') into lines no wider than `width` (0: no limit).
void BreakParagraph(TextRasterizer& r, const FontFace& face, std::string_view paragraph,
                    float width, std::vector<TextLine>& lines) {
    if (width <= 0 || paragraph.empty() || r.Width(face, paragraph) <= width) {
        lines.push_back({paragraph, 0, 0});
        return;
    }
    std::size_t lineStart = 0;
    std::size_t lineEnd = 0;  // end of the last word that fits
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        std::size_t wordEnd = paragraph.find(' ', pos);
        if (wordEnd == std::string_view::npos)
            wordEnd = paragraph.size();
        std::string_view candidate = paragraph.substr(lineStart, wordEnd - lineStart);
        if (r.Width(face, candidate) <= width) {
            lineEnd = wordEnd;
            pos = wordEnd + 1;
            continue;
        }
        if (lineEnd > lineStart) {
            // The word goes to the next line.
            lines.push_back({paragraph.substr(lineStart, lineEnd - lineStart), 0, 0});
            lineStart = lineEnd + 1;
            while (lineStart < paragraph.size() && paragraph[lineStart] == ' ')
                ++lineStart;
            lineEnd = lineStart;
            pos = lineStart;
            continue;
        }
        // A word alone is too wide: cut it.
        std::string_view word = paragraph.substr(lineStart, wordEnd - lineStart);
        std::size_t cut = FittingPrefix(r, face, word, width);
        lines.push_back({word.substr(0, cut), 0, 0});
        lineStart += cut;
        lineEnd = lineStart;
        pos = lineStart;
    }
    if (lineStart < paragraph.size())
        lines.push_back({paragraph.substr(lineStart), 0, 0});
}

void BreakLines(TextRasterizer& r, const FontFace& face, std::string_view text, float width,
                std::vector<TextLine>& lines) {
    lines.clear();
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        BreakParagraph(r, face, paragraph, width, lines);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

void Measure(TextRasterizer& r, const FontFace& face, TextAlignment alignment,
             TextLayoutResult& out) {
    const FontMetrics metrics = r.Metrics(face);
    out.width = 0;
    for (TextLine& line : out.lines) {
        line.x = r.Width(face, line.text);  // keep the width here for a moment
        out.width = std::max(out.width, line.x);
    }
    const int side = HorizontalSide(alignment);
    int y = 0;
    for (TextLine& line : out.lines) {
        const int lineWidth = line.x;
        line.x = side < 0 ? 0 : side == 0 ? (out.width - lineWidth) / 2 : out.width - lineWidth;
        line.y = y;
        y += metrics.lineHeight;
    }
    out.height = static_cast<int>(out.lines.size()) * metrics.lineHeight;
}

bool Fits(const TextLayoutResult& layout, TextBox box) {
    return (box.width <= 0 || layout.width <= static_cast<int>(std::ceil(box.width))) &&
           (box.height <= 0 || layout.height <= static_cast<int>(std::ceil(box.height)));
}

}  // namespace

int HorizontalSide(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            return -1;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight:
            return 1;
        default:
            return 0;
    }
}

int VerticalSide(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            return -1;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            return 1;
        default:
            return 0;
    }
}

void LayoutText(TextRasterizer& rasterizer, FontFace face, std::string_view text, TextBox box,
                TextOverflow overflow, int minPixelSize, TextAlignment alignment,
                TextLayoutResult& out) {
    const bool wraps = overflow == TextOverflow::Wrap || overflow == TextOverflow::Shrink;
    const bool shrinks = overflow == TextOverflow::Shrink || overflow == TextOverflow::ShrinkLine;
    const float wrapWidth = wraps ? box.width : 0.0f;
    minPixelSize = std::clamp(minPixelSize, 1, std::max(1, face.pixelSize));
    while (true) {
        BreakLines(rasterizer, face, text, wrapWidth, out.lines);
        Measure(rasterizer, face, alignment, out);
        out.pixelSize = face.pixelSize;
        out.fits = Fits(out, box);
        if (out.fits || !shrinks || face.pixelSize <= minPixelSize)
            return;
        face.pixelSize -= 1;
    }
}

}  // namespace engine
