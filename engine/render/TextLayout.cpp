#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/TextRuns.h"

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

// Characters a line may not start with (closing marks, small kana, the long-vowel mark)
// or end with (opening marks), in Japanese and Chinese.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．・：；？！ー）」』】〕〉》〗〙〛’”〜～…‥ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュ"
        U"ョヮヵヶ"
        U"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ々〻ゝゞヽヾ゛゜)]}!?,.:;%";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〔〈《〖〘〚‘“([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// Chinese and Japanese break between any two characters; other scripts at spaces.
bool BreaksBetween(char32_t before, char32_t after) {
    if (ScriptOf(before) != TextScript::Han && ScriptOf(after) != TextScript::Han)
        return false;
    return !IsAttachedMark(after) && !NoBreakBefore(after) && !NoBreakAfter(before);
}

// Where a line may end: the line ends at lineEnd and the next begins at nextStart (past
// the spaces of a break at spaces).
struct BreakPoint {
    std::size_t lineEnd;
    std::size_t nextStart;
};

void FindBreakPoints(std::string_view paragraph, std::vector<BreakPoint>& out) {
    thread_local std::vector<CodePoint> points;
    DecodeUtf8(paragraph, points);
    out.clear();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const char32_t before = points[i - 1].value;
        const char32_t c = points[i].value;
        if (c == ' ' && before != ' ') {
            std::size_t next = i;
            while (next < points.size() && points[next].value == ' ')
                ++next;
            out.push_back(
                {points[i].begin, next < points.size() ? points[next].begin : paragraph.size()});
        } else if (before != ' ' && c != ' ' && BreaksBetween(before, c)) {
            out.push_back({points[i].begin, points[i].begin});
        }
    }
    out.push_back({paragraph.size(), paragraph.size()});
}

// Breaks one paragraph (no '\n') into lines no wider than `width` (0: no limit): each line
// takes as much as fits up to a break point; a piece too wide alone is cut at a character.
void BreakParagraph(TextRasterizer& r, const FontFace& face, std::string_view paragraph,
                    float width, std::vector<TextLine>& lines) {
    if (width <= 0 || paragraph.empty() || r.Width(face, paragraph) <= width) {
        lines.push_back({paragraph, 0, 0});
        return;
    }
    thread_local std::vector<BreakPoint> breaks;
    FindBreakPoints(paragraph, breaks);
    std::size_t lineStart = 0;
    std::size_t next = 0;  // the first break point past lineStart
    while (lineStart < paragraph.size()) {
        while (breaks[next].lineEnd <= lineStart && breaks[next].lineEnd < paragraph.size())
            ++next;
        std::size_t best = breaks.size();
        for (std::size_t j = next; j < breaks.size(); ++j) {
            if (r.Width(face, paragraph.substr(lineStart, breaks[j].lineEnd - lineStart)) > width)
                break;
            best = j;
        }
        if (best < breaks.size()) {
            lines.push_back({paragraph.substr(lineStart, breaks[best].lineEnd - lineStart), 0, 0});
            lineStart = breaks[best].nextStart;
            next = best + 1;
            continue;
        }
        // The piece up to the next break point is too wide alone: cut it.
        const BreakPoint piece = breaks[next];
        const std::size_t cut =
            FittingPrefix(r, face, paragraph.substr(lineStart, piece.lineEnd - lineStart), width);
        lines.push_back({paragraph.substr(lineStart, cut), 0, 0});
        lineStart += cut;
        if (lineStart == piece.lineEnd)
            lineStart = piece.nextStart;
    }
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
    const float wrapWidth = overflow == TextOverflow::Overflow ? 0.0f : box.width;
    minPixelSize = std::clamp(minPixelSize, 1, std::max(1, face.pixelSize));
    while (true) {
        BreakLines(rasterizer, face, text, wrapWidth, out.lines);
        Measure(rasterizer, face, alignment, out);
        out.pixelSize = face.pixelSize;
        out.fits = Fits(out, box);
        if (out.fits || overflow != TextOverflow::Shrink || face.pixelSize <= minPixelSize)
            return;
        face.pixelSize -= 1;
    }
}

}  // namespace engine
