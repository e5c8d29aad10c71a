/*
 * Composites colours onto the canvas and supplies the maths that shapes and fills are made from.
 * The distance functions give pixels to the nearest edge, negative inside, which Canvas::Shape
 * turns into coverage and hands to Blend. StarPoints and RegularPolygon produce corner lists for
 * Polygon, and Noise interpolates between Hash01 values, so equal inputs and seeds give equal
 * pictures.
 */
#include "tools/art/Canvas.h"

namespace art {

// Source-over for straight alpha. Half coverage of an opaque colour over an opaque pixel averages
// the two; over an empty pixel it keeps the colour unchanged with alpha 0.5. The position is not
// checked, so callers must clip first.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    Color& d = At(x, y);
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    const float oa = sa + d.a * (1 - sa);
    // Both sides are fully transparent; leaving here avoids dividing by zero below.
    if (oa <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    auto mix = [&](float s, float dst) { return (s * sa + dst * d.a * (1 - sa)) / oa; };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), oa};
}

void Canvas::Draw(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.Height(); ++j)
        for (int i = 0; i < other.Width(); ++i) {
            const int tx = x + i, ty = y + j;
            // Clips each pixel, so the other canvas may hang over any side.
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_)
                continue;
            const Color& c = other.At(i, j);
            if (c.a > 0)
                Blend(tx, ty, c, 1);
        }
}

engine::Image Canvas::ToImage() const {
    engine::Image image(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            image.At(x, y) = engine::ToRgba8(At(x, y));
    return image;
}

float Circle(Vec2 p, Vec2 center, float radius) {
    return (p - center).Magnitude() - radius;
}

float RoundBox(Vec2 p, Vec2 center, Vec2 half, float radius) {
    // Measures from a box shrunk by the radius, then takes the radius off again, which rounds the
    // corners. The radius should not exceed either half size.
    const Vec2 q{std::fabs(p.x - center.x) - half.x + radius,
                 std::fabs(p.y - center.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    // The floor on the divisor lets a segment of zero length act as a circle of radius halfWidth.
    const float h = std::clamp(Vec2::Dot(pa, ba) / std::max(1e-6f, Vec2::Dot(ba, ba)), 0.0f, 1.0f);
    return (pa - ba * h).Magnitude() - halfWidth;
}

float Polygon(Vec2 p, std::span<const Vec2> v) {
    // Works in squared distances and takes one root at the end. At least one point is required,
    // since the first is read at once.
    float d = Vec2::Dot(p - v[0], p - v[0]);
    bool inside = false;
    // Here j trails i and starts at the last point, so the closing edge is included.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b =
            w - e * std::clamp(Vec2::Dot(w, e) / std::max(1e-6f, Vec2::Dot(e, e)), 0.0f, 1.0f);
        d = std::min(d, Vec2::Dot(b, b));
        // Flips on each edge crossed by a ray to the right, which is why the winding does not
        // matter. The first test also rules out level edges, so the division is never by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate every 180 / points degrees, 36 for five tips; the
        // minus on the cosine puts the first tip up, as y runs down.
        const float a = (rotation + 180.0f * i / points) * engine::kDeg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({c.x + std::sin(a) * r, c.y - std::cos(a) * r});
    }
    return out;
}

std::vector<Vec2> RegularPolygon(Vec2 c, float radius, int sides, float rotation) {
    std::vector<Vec2> out;
    for (int i = 0; i < sides; ++i) {
        const float a = (rotation + 360.0f * i / sides) * engine::kDeg2Rad;
        out.push_back({c.x + std::sin(a) * radius, c.y - std::cos(a) * radius});
    }
    return out;
}

float Heart(Vec2 p, Vec2 c, float size) {
    // Two lobes and a point: circles at the top, a rounded triangle below.
    const float r = size * 0.29f;
    const Vec2 left{c.x - size * 0.22f, c.y - size * 0.12f};
    const Vec2 right{c.x + size * 0.22f, c.y - size * 0.12f};
    const Vec2 tri[] = {{c.x - size * 0.49f, c.y - size * 0.04f},
                        {c.x + size * 0.49f, c.y - size * 0.04f},
                        {c.x, c.y + size * 0.46f}};
    return Union(Union(Circle(p, left, r), Circle(p, right, r)), Polygon(p, tri) - size * 0.02f);
}

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color Shade(Color c, float f) {
    // Up to 1 the factor multiplies; above it the excess is the share of white, so 1.62 goes 62%
    // of the way and 2 or more is white. Alpha is kept in both cases.
    if (f <= 1)
        return {c.r * f, c.g * f, c.b * f, c.a};
    return Mix(c, Color{1, 1, 1, c.a}, f - 1);
}

float Luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

float Hash01(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps by definition, so negative or large coordinates are fine. The 24
    // bits kept below fit a float exactly, so both 0 and 1 can come out.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777215.0f;
}

float Noise(Vec2 p, float scale, unsigned seed, float periodX, float periodY) {
    const float x = p.x / scale, y = p.y / scale;
    // Floor, not truncation, keeps the cells even across zero.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const int px = periodX > 0 ? std::max(1, static_cast<int>(std::lround(periodX / scale))) : 0;
    const int py = periodY > 0 ? std::max(1, static_cast<int>(std::lround(periodY / scale))) : 0;
    // The second modulo handles negative cells: -1 with a period of 4 becomes 3.
    auto wrap = [](int v, int period) { return period > 0 ? ((v % period) + period) % period : v; };
    auto h = [&](int ix, int iy) { return Hash01(wrap(ix, px), wrap(iy, py), seed); };
    const float a = h(x0, y0), b = h(x0 + 1, y0);
    const float c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace art
