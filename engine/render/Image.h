#pragma once
// A picture in memory: 8-bit RGBA pixels, row 0 at the top, straight (not premultiplied)
// alpha. Textures hold one, the art tool paints into one, screenshots are read into one.
// Plain value type; copying copies the pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// Rounds each channel of a colour (clamped to [0, 1]) to 8 bits.
Rgba8 ToRgba8(Color color);
Color ToColor(Rgba8 pixel);

class Image {
  public:
    Image() = default;
    // A width x height picture filled with `fill`; negative sizes count as 0.
    Image(int width, int height, Rgba8 fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }

    // Unchecked access; (0, 0) is the top-left pixel.
    Rgba8& At(int x, int y) { return pixels_[Index(x, y)]; }
    const Rgba8& At(int x, int y) const { return pixels_[Index(x, y)]; }
    std::span<Rgba8> Pixels() { return pixels_; }
    std::span<const Rgba8> Pixels() const { return pixels_; }
    // Keeps the memory when the size does not grow (screenshots read into one image).
    void Resize(int width, int height);

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
};

// The picture drawn where a texture is missing: magenta and black squares of `cell`
// pixels, loud enough that nobody mistakes it for art.
Image MagentaChecker(int size = 64, int cell = 8);
inline constexpr Rgba8 kPlaceholderMagenta{255, 0, 255, 255};

}  // namespace engine
