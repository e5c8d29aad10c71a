#include "engine/render/SdlTextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/resources/AssetRoot.h"

namespace engine {

namespace {

const std::filesystem::path kSystemFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/dejavu",
};

// Puts a straight-alpha RGBA pixel over another.
Rgba8 Over(Rgba8 src, Rgba8 dst) {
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

}  // namespace

SdlTextRasterizer::SdlTextRasterizer() {
    ready_ = TTF_Init() == 0;
    if (!ready_)
        Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() +
                   ")");
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (OpenFont& f : fonts_)
        if (f.font)
            TTF_CloseFont(f.font);
    if (ready_)
        TTF_Quit();
}

std::filesystem::path SdlTextRasterizer::FontFile(std::string_view name, bool bold) {
    const std::string file = std::string(name) + (bold ? "-Bold" : "") + ".ttf";
    const auto asset = AssetPath(std::filesystem::path("fonts") / file);
    if (std::filesystem::exists(asset))
        return asset;
    for (const auto& folder : kSystemFontFolders)
        if (std::filesystem::exists(folder / file))
            return folder / file;
    return {};
}

const std::vector<unsigned char>* SdlTextRasterizer::FileBytes(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = files_.find(key); it != files_.end())
        return it->second.empty() ? nullptr : &it->second;
    // Read whole and closed at once: faces of every size are opened from this memory, so
    // the process holds no open font file at all.
    std::vector<unsigned char> bytes;
    if (std::ifstream in(file, std::ios::binary); in)
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    auto& kept = files_.emplace(key, std::move(bytes)).first->second;
    return kept.empty() ? nullptr : &kept;
}

_TTF_Font* SdlTextRasterizer::Find(const FontFace& face) {
    ++useClock_;
    for (OpenFont& f : fonts_)
        if (f.pixelSize == face.pixelSize && f.bold == face.bold && f.name == face.name) {
            f.lastUse = useClock_;
            return f.font;
        }
    TTF_Font* font = nullptr;
    const auto file = ready_ ? FontFile(face.name, face.bold) : std::filesystem::path{};
    if (const std::vector<unsigned char>* bytes = file.empty() ? nullptr : FileBytes(file)) {
        if (SDL_RWops* memory = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())))
            font = TTF_OpenFontRW(memory, 1, std::max(1, face.pixelSize));
    }
    if (!font) {
        std::string label = std::string(face.name) + (face.bold ? " (bold)" : "");
        if (warned_.insert(label).second)
            Log::Warning("Missing font \"" + label + "\": no fonts/" + std::string(face.name) +
                         (face.bold ? "-Bold" : "") +
                         ".ttf among the assets or the system fonts; drawing a magenta "
                         "checker in place of its texts");
    }
    // Sizes change with every resize of the window: the faces not used for longest go.
    if (fonts_.size() >= kMaxFaces) {
        auto oldest = std::min_element(
            fonts_.begin(), fonts_.end(),
            [](const OpenFont& a, const OpenFont& b) { return a.lastUse < b.lastUse; });
        if (oldest->font)
            TTF_CloseFont(oldest->font);
        fonts_.erase(oldest);
    }
    fonts_.push_back({std::string(face.name), face.bold, face.pixelSize, font, useClock_});
    return font;
}

const char* SdlTextRasterizer::Terminated(std::string_view text) {
    scratch_.assign(text);
    return scratch_.c_str();
}

bool SdlTextRasterizer::HasFont(const FontFace& face) {
    return Find(face) != nullptr;
}

FontMetrics SdlTextRasterizer::Metrics(const FontFace& face) {
    TTF_Font* font = Find(face);
    if (!font)
        return {face.pixelSize, face.pixelSize};
    return {TTF_FontLineSkip(font), TTF_FontAscent(font)};
}

int SdlTextRasterizer::Width(const FontFace& face, std::string_view text) {
    TTF_Font* font = Find(face);
    if (!font || text.empty())
        return 0;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, Terminated(text), &w, &h) != 0)
        return 0;
    return w;
}

void SdlTextRasterizer::Draw(const FontFace& face, std::span<const TextLine> lines,
                             const TextOutline& outline, Image& out) {
    TTF_Font* font = Find(face);
    if (!font)
        return;
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color edge{outline.color.r, outline.color.g, outline.color.b, 255};
    for (const TextLine& line : lines) {
        if (line.text.empty())
            continue;
        const char* text = Terminated(line.text);
        if (outline.pixels > 0) {
            TTF_SetFontOutline(font, outline.pixels);
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, edge)) {
                Composite(s, line.x - outline.pixels, line.y - outline.pixels, outline.color, out);
                SDL_FreeSurface(s);
            }
            TTF_SetFontOutline(font, 0);
        }
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, white)) {
            Composite(s, line.x, line.y, {255, 255, 255, 255}, out);
            SDL_FreeSurface(s);
        }
    }
}

}  // namespace engine
