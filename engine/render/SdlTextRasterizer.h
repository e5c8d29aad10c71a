#pragma once
// Text through SDL2_ttf: the fonts our texts name, found as assets (fonts/<name>.ttf)
// or in the system's DejaVu folder, opened once per face and pixel size. Needs no
// display. A font that is found nowhere warns once, naming the places it looked.
//
// Main thread only. Several may live at once (SDL2_ttf counts its users).

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/render/TextRasterizer.h"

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

    // The file a font name resolves to; empty when there is none.
    static std::filesystem::path FontFile(std::string_view name, bool bold);

  private:
    struct OpenFont {
        std::string name;
        bool bold;
        int pixelSize;
        _TTF_Font* font;  // null: missing
    };
    _TTF_Font* Find(const FontFace& face);
    const char* Terminated(std::string_view text);

    bool ready_ = false;
    std::vector<OpenFont> fonts_;
    std::set<std::string, std::less<>> warned_;
    std::string scratch_;
};

}  // namespace engine
