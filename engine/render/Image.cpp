/*
 * Converts between float colours and 8-bit pixels, and keeps the pixel array exactly width times
 * height long, which the unchecked `At` relies on.
 */
#include "engine/render/Image.h"

#include <algorithm>

namespace engine {

namespace {
std::uint8_t ToByte(float channel) {
    // Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and then 128.
    return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255.0f));
}
}  // namespace

Rgba8 ToRgba8(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

Color ToColor(Rgba8 pixel) {
    return {pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f};
}

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

// Pixels keep their place in the flat array, so after a change of width the old ones sit at other
// coordinates.
void Image::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

Image MagentaChecker(int size, int cell) {
    // A cell of 0 would divide by zero below.
    cell = std::max(1, cell);
    Image image(size, size);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.At(x, y) =
                ((x / cell + y / cell) % 2 == 0) ? kPlaceholderMagenta : Rgba8{0, 0, 0, 255};
    return image;
}

}  // namespace engine
