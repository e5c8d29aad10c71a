#pragma once
// Text through SDL2_ttf: the fonts our texts name, found as assets (fonts/<name>.ttf)
// or in the system's DejaVu folder. Each font file is read into memory once and closed;
// its faces (one per pixel size) are opened from that memory, and at most kMaxFaces are
// kept, the least recently used closed first, so resizing the window again and again
// holds no files open and no more faces. Needs no display. A font that is found nowhere
// warns once, naming the places it looked.
//
// Main thread only. Several may live at once (SDL2_ttf counts its users).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/TextRasterizer.h"

struct _TTF_Font;

namespace engine {

class SdlTextRasterizer final : public TextRasterizer {
  public:
    static constexpr std::size_t kMaxFaces = 32;

    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    bool HasFont(const FontFace& face) override;
    FontMetrics Metrics(const FontFace& face) override;
    int Width(const FontFace& face, std::string_view text) override;
    void Draw(const FontFace& face, std::span<const TextLine> lines, const TextOutline& outline,
              Image& out) override;

    // The file a font name resolves to; empty when there is none.
    static std::filesystem::path FontFile(std::string_view name, bool bold);

  private:
    struct OpenFont {
        std::string name;
        bool bold;
        int pixelSize;
        _TTF_Font* font;  // null: missing
        std::uint64_t lastUse;
    };
    _TTF_Font* Find(const FontFace& face);
    // The bytes of a font file, read once; nullptr when it cannot be read.
    const std::vector<unsigned char>* FileBytes(const std::filesystem::path& file);
    const char* Terminated(std::string_view text);

    bool ready_ = false;
    std::vector<OpenFont> fonts_;
    std::map<std::string, std::vector<unsigned char>, std::less<>> files_;
    std::uint64_t useClock_ = 0;
    std::set<std::string, std::less<>> warned_;
    std::string scratch_;
};

}  // namespace engine
