#pragma once
// Text turned into textures, kept while it is used: the same string at the same size,
// font, box, alignment and outline is laid out and drawn once, then reused every frame,
// so a steady frame makes no text. Glyphs are white with their coverage as alpha (the
// outline in its own colour); the renderer tints them, so a text that fades or changes
// colour keeps its texture.
//
// Entries unused for a second or so go once the cache holds more than its capacity.
// Main thread only. A reference returned by Get stays valid until the next EndFrame.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/TextStyle.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextRequest {
    std::string_view text;
    FontFace face;  // pixelSize: the size wanted
    TextBox box;
    TextOverflow overflow = TextOverflow::Overflow;
    int minPixelSize = 10;
    TextAlignment alignment = TextAlignment::Center;
    TextOutline outline;
};

struct TextImage {
    TexturePtr texture;  // null for an empty text
    int width = 0;       // of the texture, in pixels
    int height = 0;
    int pixelSize = 0;         // after shrinking
    bool placeholder = false;  // the font is missing: the texture is the checker
};

class TextCache {
  public:
    TextCache(TextRasterizer& rasterizer, TexturePtr placeholder, std::size_t capacity = 512);

    const TextImage& Get(const TextRequest& request);
    void EndFrame();

    std::size_t Size() const { return entries_.size(); }
    std::uint64_t Misses() const { return misses_; }
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        std::string text;
        std::string font;
        bool bold = false;
        int pixelSize = 0;
        TextBox box;
        TextOverflow overflow{};
        int minPixelSize = 0;
        TextAlignment alignment{};
        TextOutline outline;
        TextImage image;
        std::int64_t lastUsed = 0;
        bool Matches(const TextRequest& r) const;
    };

    static std::uint64_t Key(const TextRequest& request);
    void Make(const TextRequest& request, Entry& entry);

    TextRasterizer& rasterizer_;
    TexturePtr placeholder_;
    std::size_t capacity_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    TextLayoutResult layout_;
    std::int64_t frame_ = 0;
    std::uint64_t misses_ = 0;
};

}  // namespace engine
