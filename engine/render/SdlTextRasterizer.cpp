/*
 * Lays out and draws lines of text with SDL_ttf, going from font to font for missing characters.
 * ChainFor turns a face into a list of open fonts, asking Open for each name; Shape cuts a line
 * into pieces of one font each and measures them; Draw renders the pieces and blends them into the
 * image. Fonts and chains are kept for the object's lifetime, failed lookups included. The pieces
 * are one shared buffer, which the next Shape call, from Width or Draw, overwrites.
 */
#include "engine/render/SdlTextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/FontCatalog.h"

namespace engine {

namespace {

// Puts a straight-alpha RGBA pixel over another.
Rgba8 Over(Rgba8 src, Rgba8 dst) {
    // Colours are weighted by alpha, then divided by the resulting alpha to stay straight. White
    // at alpha 128 over opaque black gives grey 128 at alpha 255. The check on oa avoids dividing
    // by zero when both pixels are transparent.
    const float sa = src.a / 255.0f;
    const float da = dst.a / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0)
        return {};
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b),
            static_cast<std::uint8_t>(std::lround(oa * 255))};
}

// Takes just the alpha of each glyph pixel, as coverage, and the colour from `tint`. Pixels
// outside `out` are skipped, so `left` and `top` may be negative.
void Composite(SDL_Surface* glyphs, int left, int top, Rgba8 tint, Image& out) {
    SDL_Surface* surface = glyphs;
    if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
        surface = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!surface)
        return;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const int oy = top + y;
        if (oy < 0 || oy >= out.Height())
            continue;
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const int ox = left + x;
            if (ox < 0 || ox >= out.Width())
                continue;
            const auto alpha = static_cast<std::uint8_t>(row[x] >> 24);
            if (alpha == 0)
                continue;
            const std::uint8_t a = static_cast<std::uint8_t>(alpha * tint.a / 255);
            out.At(ox, oy) = Over({tint.r, tint.g, tint.b, a}, out.At(ox, oy));
        }
    }
    SDL_UnlockSurface(surface);
    if (surface != glyphs)
        SDL_FreeSurface(surface);
}

bool Provides(TTF_Font* font, char32_t c) {
    return TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

// Spaces, joiners and marks stay in the font of what they follow, so that a run is cut
// only where a visible character needs another font.
bool StaysWithNeighbour(char32_t c) {
    return IsAttachedMark(c) || ScriptOf(c) == TextScript::Common;
}

std::string Label(std::string_view name, bool bold) {
    return std::string(name) + (bold ? " (bold)" : "");
}

}  // namespace

SdlTextRasterizer::SdlTextRasterizer() {
    // A successful start is matched by one TTF_Quit in the destructor. After a failed one Open
    // finds no font, so the chains stay empty.
    ready_ = TTF_Init() == 0;
    if (!ready_)
        Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() +
                   ")");
    int major = 0;
    int minor = 0;
    int patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    static bool told = false;
    if (ready_ && major == 0 && !told) {
        told = true;
        Log::Warning(
            "This SDL_ttf was built without HarfBuzz: Arabic letters will not join "
            "and Devanagari will not form its conjuncts");
    }
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (OpenFont& f : fonts_)
        if (f.font)
            TTF_CloseFont(f.font);
    if (ready_)
        TTF_Quit();
}

std::filesystem::path SdlTextRasterizer::FontFile(std::string_view name, bool bold) {
    return LocateFont(name, bold).file;
}

// Results are cached by name, weight and size, null ones too, so a missing font is not looked for
// again. The pointer stays owned by fonts_.
TTF_Font* SdlTextRasterizer::Open(std::string_view name, bool bold, int pixelSize) {
    for (const OpenFont& f : fonts_)
        if (f.pixelSize == pixelSize && f.bold == bold && f.name == name)
            return f.font;
    TTF_Font* font = nullptr;
    const FontLocation location = ready_ ? LocateFont(name, bold) : FontLocation{};
    if (!location.file.empty()) {
        const std::string file = location.file.string();
        const int size = std::max(1, pixelSize);
        // The face index does not depend on the size, so the first size opened settles it for the
        // file and weight.
        auto known = faceIndex_.find(std::pair{file, bold});
        int index = known != faceIndex_.end() ? known->second : location.faceIndex;
        font = TTF_OpenFontIndex(file.c_str(), size, index);
        if (font && known == faceIndex_.end() && !location.family.empty()) {
            // A collection packed in another order: find the face by its family.
            const char* family = TTF_FontFaceFamilyName(font);
            if (!family || location.family != family) {
                const long faces = TTF_FontFaces(font);
                // Faces are opened in turn until the family matches. If the third one does, index
                // 2 is stored and later sizes open it directly. With no match the face opened
                // first is kept.
                for (long i = 0; i < faces; ++i) {
                    TTF_Font* other = TTF_OpenFontIndex(file.c_str(), size, i);
                    const char* otherFamily = other ? TTF_FontFaceFamilyName(other) : nullptr;
                    if (otherFamily && location.family == otherFamily) {
                        TTF_CloseFont(font);
                        font = other;
                        index = static_cast<int>(i);
                        break;
                    }
                    if (other)
                        TTF_CloseFont(other);
                }
            }
            faceIndex_[std::pair{file, bold}] = index;
        }
    }
    fonts_.push_back({std::string(name), bold, pixelSize, font});
    return font;
}

// Builds the chain once per name, weight and size. When the own font cannot be opened, the front
// of the list is a fall-back, so callers must check ownMissing to tell.
const SdlTextRasterizer::Chain& SdlTextRasterizer::ChainFor(const FontFace& face) {
    for (const Chain& c : chains_)
        if (c.pixelSize == face.pixelSize && c.bold == face.bold && c.name == face.name)
            return c;
    Chain chain{std::string(face.name), face.bold, face.pixelSize, false, {}};
    if (TTF_Font* own = Open(face.name, face.bold, face.pixelSize))
        chain.fonts.push_back(own);
    else
        chain.ownMissing = true;
    for (std::string_view fallback : FontFallbacks(face.name)) {
        TTF_Font* font = Open(fallback, face.bold, face.pixelSize);
        if (font && std::find(chain.fonts.begin(), chain.fonts.end(), font) == chain.fonts.end())
            chain.fonts.push_back(font);
    }
    // If SDL_ttf did not start, the constructor has said so already. The label leaves out the
    // size, so a font used in five sizes warns once.
    if (chain.ownMissing && ready_) {
        const std::string label = Label(face.name, face.bold);
        if (warned_.insert(label).second) {
            const FontLocation location = LocateFont(face.name, face.bold);
            std::string message = "Missing font \"" + label + "\": " + location.fileName +
                                  " is neither among the assets' fonts nor in the system's "
                                  "font folders";
            if (!location.package.empty())
                message += " (Debian package " + std::string(location.package) + ")";
            if (!chain.fonts.empty()) {
                const char* family = TTF_FontFaceFamilyName(chain.fonts.front());
                message += "; its texts are set in " + std::string(family ? family : "a fall-back");
            } else {
                message +=
                    "; no font is left to set its texts: drawing a magenta checker in "
                    "their place";
            }
            Log::Warning(message);
        }
    }
    chains_.push_back(std::move(chain));
    return chains_.back();
}

void SdlTextRasterizer::WarnMissingGlyph(const Chain& chain, char32_t c) {
    if (!warnedGlyphs_.insert(c).second)
        return;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    Log::Warning("No font has a glyph for " + std::string(code) + " (font \"" + chain.name +
                 "\" and its fall-backs): it is left out of the text");
}

// Script and direction are settings of the font, which several pieces may share, so they are set
// again before each measuring and each rendering.
void SdlTextRasterizer::Prepare(const Piece& piece) {
    TTF_SetFontScriptName(piece.font, piece.script);
    TTF_SetFontDirection(piece.font, piece.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

// The pieces stay valid until the next call, which starts again at zero. An empty line or chain
// gives width 0 and no pieces.
int SdlTextRasterizer::Shape(const Chain& chain, std::string_view line) {
    pieceCount_ = 0;
    if (chain.fonts.empty() || line.empty())
        return 0;
    SplitTextRuns(line, runs_, codePoints_);
    auto newPiece = [this](TTF_Font* font, const TextRun& run) -> Piece& {
        if (pieceCount_ == pieces_.size())
            pieces_.emplace_back();
        Piece& piece = pieces_[pieceCount_++];
        piece.text.clear();
        piece.font = font;
        piece.script = ScriptTag(run.script);
        piece.rightToLeft = run.rightToLeft;
        piece.width = 0;
        return piece;
    };
    for (const TextRun& run : runs_.runs) {
        // Runs come in visual order and may jump back in the text, so each searches for its first
        // character anew; codePoints_ must be sorted by begin.
        auto cp =
            std::lower_bound(codePoints_.begin(), codePoints_.end(), run.begin,
                             [](const CodePoint& p, std::size_t begin) { return p.begin < begin; });
        const std::size_t firstPiece = pieceCount_;
        TTF_Font* current = nullptr;
        for (; cp != codePoints_.end() && cp->begin < run.end; ++cp) {
            const char32_t c = cp->value;
            TTF_Font* font = nullptr;
            // An attached mark keeps the current font even if that lacks it, as a change would
            // part it from its letter. Other neutral characters stay if the font has them, so a
            // space after a fall-back's letter does not switch fonts.
            if (current && StaysWithNeighbour(c) && (IsAttachedMark(c) || Provides(current, c))) {
                font = current;
            } else {
                for (TTF_Font* candidate : chain.fonts) {
                    if (Provides(candidate, c)) {
                        font = candidate;
                        break;
                    }
                }
            }
            if (!font) {
                WarnMissingGlyph(chain, c);
                continue;
            }
            // With letters a and b in one font, c in a second and d in the first, the run gives
            // the pieces ab, c, d. A right-to-left run is then reversed to d, c, ab, while the
            // text inside each piece keeps its order.
            if (font != current || pieceCount_ == firstPiece)
                newPiece(font, run);
            current = font;
            pieces_[pieceCount_ - 1].text.append(line.substr(cp->begin, cp->end - cp->begin));
        }
        // The parts of a right-to-left run read from the right: the last is leftmost.
        if (run.rightToLeft)
            std::reverse(pieces_.begin() + static_cast<std::ptrdiff_t>(firstPiece),
                         pieces_.begin() + static_cast<std::ptrdiff_t>(pieceCount_));
    }
    int width = 0;
    for (std::size_t i = 0; i < pieceCount_; ++i) {
        Piece& piece = pieces_[i];
        Prepare(piece);
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(piece.font, piece.text.c_str(), &w, &h) == 0)
            piece.width = w;
        width += piece.width;
    }
    return width;
}

bool SdlTextRasterizer::HasFont(const FontFace& face) {
    return !ChainFor(face).fonts.empty();
}

bool SdlTextRasterizer::HasOwnFont(const FontFace& face) {
    return !ChainFor(face).ownMissing;
}

// The front font sets these for the whole line, even where a piece uses a fall-back. With no font
// at all both values are the pixel size.
FontMetrics SdlTextRasterizer::Metrics(const FontFace& face) {
    const Chain& chain = ChainFor(face);
    if (chain.fonts.empty())
        return {face.pixelSize, face.pixelSize};
    return {TTF_FontLineSkip(chain.fonts.front()), TTF_FontAscent(chain.fonts.front())};
}

int SdlTextRasterizer::Width(const FontFace& face, std::string_view text) {
    return Shape(ChainFor(face), text);
}

std::u32string SdlTextRasterizer::MissingGlyphs(const FontFace& face, std::string_view text) {
    const Chain& chain = ChainFor(face);
    // With the own font missing the front is a fall-back, which must not count; null makes each
    // character missing, listed once in order of appearance.
    TTF_Font* own = chain.ownMissing || chain.fonts.empty() ? nullptr : chain.fonts.front();
    std::vector<CodePoint> points;
    DecodeUtf8(text, points);
    std::u32string missing;
    for (const CodePoint& p : points) {
        if (p.value == '\n' || p.value == '\r')
            continue;
        if ((!own || !Provides(own, p.value)) && missing.find(p.value) == std::u32string::npos)
            missing.push_back(p.value);
    }
    return missing;
}

void SdlTextRasterizer::Draw(const FontFace& face, std::span<const TextLine> lines,
                             const TextOutline& outline, Image& out) {
    const Chain& chain = ChainFor(face);
    if (chain.fonts.empty())
        return;
    // The front font fixes the baseline. With its ascent at 30, a line at y 100 has it at 130; a
    // piece whose font has ascent 24 is drawn from y 106.
    const int ascent = TTF_FontAscent(chain.fonts.front());
    const SDL_Color white{255, 255, 255, 255};
    // Both colours are opaque because Composite applies the tint's alpha; a translucent one here
    // would be counted twice.
    const SDL_Color edge{outline.color.r, outline.color.g, outline.color.b, 255};
    for (const TextLine& line : lines) {
        if (line.text.empty())
            continue;
        Shape(chain, line.text);
        int x = line.x;
        for (std::size_t i = 0; i < pieceCount_; ++i) {
            const Piece& piece = pieces_[i];
            // Pieces in another font sit on the same baseline.
            const int y = line.y + ascent - TTF_FontAscent(piece.font);
            Prepare(piece);
            if (outline.pixels > 0) {
                TTF_SetFontOutline(piece.font, outline.pixels);
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), edge)) {
                    // The outline enlarges the surface on all sides, so it is moved back by its
                    // width to stay centred on the fill.
                    Composite(s, x - outline.pixels, y - outline.pixels, outline.color, out);
                    SDL_FreeSurface(s);
                }
                // The setting stays on the font; left on, it would thicken the fill and widen
                // later measurements.
                TTF_SetFontOutline(piece.font, 0);
            }
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), white)) {
                Composite(s, x, y, {255, 255, 255, 255}, out);
                SDL_FreeSurface(s);
            }
            x += piece.width;
        }
    }
}

}  // namespace engine
