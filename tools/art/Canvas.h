#pragma once
// A small painter for the art tool: a float RGBA canvas (straight alpha, y down, pixel
// centres at +0.5) and shapes given as signed distances in pixels (negative inside),
// filled with anti-aliased edges and any colour function. Everything the game's art is
// made of is built from these.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace art {

using engine::Color;
using engine::Vec2;

class Canvas {
  public:
    Canvas(int width, int height, Color fill = {0, 0, 0, 0})
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    Color& At(int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    const Color& At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }

    // Puts `color` over the pixel with `coverage` (0..1).
    void Blend(int x, int y, Color color, float coverage);

    // Fills where sdf(p) < 0, within the box [x0, x1) x [y0, y1) (clipped to the
    // canvas), with fill(p); edges are smoothed over `soft` pixels.
    template <class Sdf, class Fill>
    void Shape(float x0, float y0, float x1, float y1, Sdf&& sdf, Fill&& fill, float soft = 1.0f) {
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)));
        const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                const Vec2 p{x + 0.5f, y + 0.5f};
                const float d = sdf(p);
                const float coverage = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
                if (coverage > 0)
                    Blend(x, y, fill(p), coverage);
            }
    }
    template <class Sdf, class Fill>
    void Shape(Sdf&& sdf, Fill&& fill, float soft = 1.0f) {
        Shape(0, 0, static_cast<float>(width_), static_cast<float>(height_), sdf, fill, soft);
    }
    // A shape known to lie within `radius` of `center`.
    template <class Sdf, class Fill>
    void ShapeNear(Vec2 center, float radius, Sdf&& sdf, Fill&& fill, float soft = 1.0f) {
        Shape(center.x - radius - 2, center.y - radius - 2, center.x + radius + 2,
              center.y + radius + 2, sdf, fill, soft);
    }
    // Every pixel from fill(p), replacing what was there.
    template <class Fill>
    void Paint(Fill&& fill) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                At(x, y) = fill(Vec2{x + 0.5f, y + 0.5f});
    }

    // Copies `other` onto this canvas with its top-left at (x, y), over what is there.
    void Draw(const Canvas& other, int x, int y);

    engine::Image ToImage() const;

  private:
    int width_;
    int height_;
    std::vector<Color> pixels_;
};

// --- signed distances (pixels; negative inside) ---
float Circle(Vec2 p, Vec2 center, float radius);
float RoundBox(Vec2 p, Vec2 center, Vec2 half, float radius);
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
// Any simple polygon, either winding.
float Polygon(Vec2 p, std::span<const Vec2> points);
// A star of `points` tips; rotation in degrees, 0 with a tip straight up.
std::vector<Vec2> StarPoints(Vec2 center, float outer, float inner, int points, float rotation = 0);
std::vector<Vec2> RegularPolygon(Vec2 center, float radius, int sides, float rotation = 0);
float Heart(Vec2 p, Vec2 center, float size);
inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}

// --- colour ---
Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);  // factor < 1 darker, > 1 lighter (towards white)
float Luminance(Color c);
// Value noise in [0, 1], smooth over `scale` pixels; the same for the same seed. With
// a period (in pixels, a multiple of scale) it repeats, for textures that tile.
float Noise(Vec2 p, float scale, unsigned seed, float periodX = 0, float periodY = 0);
float Hash01(int x, int y, unsigned seed);

}  // namespace art
