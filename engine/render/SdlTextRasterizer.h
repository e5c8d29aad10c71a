#pragma once
// Text through SDL2_ttf, shaped by HarfBuzz: the fonts our texts name (FontCatalog.h),
// opened once per face and pixel size. Needs no display.
//
// Every line is cut into runs of one script and one direction (TextRuns.h); each run is
// shaped with its script and direction set on the font, so Arabic letters join and read
// right to left and Devanagari forms its conjuncts, and the runs are put side by side in
// visual order. A character the font lacks is set in the first of its fall-backs that
// has it (digits in a Hindi text, Latin in an Arabic one); one that no font has is left
// out, with a warning, rather than drawn as an empty box.
//
// A font whose file is found nowhere warns once, naming the file and its package, and
// its texts are set in its fall-back. Only when no font at all can be opened is
// HasFont false (the text cache then draws a checker).
//
// Main thread only. Several may live at once (SDL2_ttf counts its users).

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/TextRasterizer.h"
#include "engine/render/TextRuns.h"

struct _TTF_Font;

namespace engine {

class SdlTextRasterizer final : public TextRasterizer {
  public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    bool HasFont(const FontFace& face) override;
    FontMetrics Metrics(const FontFace& face) override;
    int Width(const FontFace& face, std::string_view text) override;
    void Draw(const FontFace& face, std::span<const TextLine> lines, const TextOutline& outline,
              Image& out) override;

    // The characters of `text` that the face's own font has no glyph for (its fall-backs
    // do not count); every character when its file is missing. Line breaks are ignored.
    std::u32string MissingGlyphs(const FontFace& face, std::string_view text);
    // Whether the face's own file was found (not a fall-back's).
    bool HasOwnFont(const FontFace& face);

    // The file a font name resolves to; empty when there is none.
    static std::filesystem::path FontFile(std::string_view name, bool bold);

  private:
    struct OpenFont {
        std::string name;
        bool bold;
        int pixelSize;
        _TTF_Font* font;  // null: missing
    };
    // The font itself, then its fall-backs that open; empty when none does. The first
    // is the face's own font unless its file is missing.
    struct Chain {
        std::string name;
        bool bold;
        int pixelSize;
        bool ownMissing;
        std::vector<_TTF_Font*> fonts;
    };
    // One shaped piece of a line: a run, or the part of one set in one font.
    struct Piece {
        std::string text;
        _TTF_Font* font = nullptr;
        const char* script = "Zyyy";
        bool rightToLeft = false;
        int width = 0;
    };

    _TTF_Font* Open(std::string_view name, bool bold, int pixelSize);
    const Chain& ChainFor(const FontFace& face);
    // Cuts a line into pieces_ (visual order) and measures them; returns the line's width.
    int Shape(const Chain& chain, std::string_view line);
    void Prepare(const Piece& piece);
    void WarnMissingGlyph(const Chain& chain, char32_t c);

    bool ready_ = false;
    std::vector<OpenFont> fonts_;
    std::deque<Chain> chains_;  // a deque: references to a chain stay valid
    std::map<std::pair<std::string, bool>, int, std::less<>> faceIndex_;  // resolved, per file
    std::set<std::string, std::less<>> warned_;
    std::set<char32_t> warnedGlyphs_;
    std::vector<Piece> pieces_;
    std::size_t pieceCount_ = 0;
    TextRunsResult runs_;
    std::vector<CodePoint> codePoints_;
};

}  // namespace engine
