/*
 * Paints the scenery pictures from code: sky, cave background, wall, ceiling, spikes and safety
 * bar. Each painter makes its own canvas, lays down a base and then stacks shapes on it, so the
 * order of calls decides what covers what. A shape is a pair of functions, one giving a distance
 * that is negative inside and one giving the colour at a point. Coordinates are pixels with y
 * growing downwards, so "lit from above" means brighter at small y. The painters share no state;
 * scattered detail comes from hashes of fixed numbers, and most colours come from the Theme.
 */
#include "tools/art/StageArt.h"

namespace art {

namespace {

constexpr int kBackgroundWidth = 720;
constexpr int kBackgroundHeight = 1280;

// Joins a flat pill and three circles into one shape, so that a translucent cloud shows no darker
// overlaps. The parts reach about 1.2 * size from the centre, which the 1.5 * size given to
// ShapeNear covers; widen it if the parts grow.
void Cloud(Canvas& c, Vec2 at, float size, float alpha) {
    auto sdf = [=](Vec2 p) {
        float d =
            RoundBox(p, {at.x, at.y + size * 0.25f}, {size * 1.1f, size * 0.28f}, size * 0.28f);
        d = Union(d, Circle(p, {at.x - size * 0.45f, at.y}, size * 0.45f));
        d = Union(d, Circle(p, {at.x + size * 0.2f, at.y - size * 0.15f}, size * 0.6f));
        return Union(d, Circle(p, {at.x + size * 0.75f, at.y + size * 0.1f}, size * 0.38f));
    };
    // Lit from above: a touch of grey underneath.
    c.ShapeNear(at, size * 1.5f, sdf, [&](Vec2 p) {
        // The cloud ends about 0.53 * size below its centre, so the grey gets only half way: red
        // falls to about 0.95 at the bottom.
        const float below = std::clamp((p.y - at.y) / size, 0.0f, 1.0f);
        return Color{1 - 0.1f * below, 1 - 0.08f * below, 1 - 0.04f * below, alpha};
    });
}

// The height of the ridge line at x. The weights 0.6 and 0.4 add up to 1, so the result stays
// within base plus or minus amplitude. Callers subtract p.y, which is negative below the line and
// so fills everything down to the bottom.
float Hills(float x, float base, float amplitude, float phase) {
    return base - amplitude * (0.6f * std::sin(x * 0.009f + phase) +
                               0.4f * std::sin(x * 0.021f + phase * 2.3f));
}

}  // namespace

Canvas PaintSky(const Theme& t) {
    Canvas c(kBackgroundWidth, kBackgroundHeight);
    const float h = static_cast<float>(kBackgroundHeight);
    // The blend is complete at y = 1024. The far hills cover everything from about y = 982 down,
    // so the part beyond that is hidden.
    c.Paint([&](Vec2 p) { return Mix(t.skyTop, t.skyBottom, p.y / (h * 0.8f)); });
    // The sun and its glow.
    const Vec2 sun{540, 260};
    c.ShapeNear(
        sun, 190, [&](Vec2 p) { return Circle(p, sun, 190); },
        [&](Vec2 p) {
            // Squaring makes the glow fade to nothing at its rim: alpha is 0.35 in the centre,
            // about 0.09 at 95 pixels and 0 at 190.
            const float f = 1 - (p - sun).Magnitude() / 190;
            return Color{1, 0.97f, 0.85f, 0.35f * f * f};
        });
    c.ShapeNear(
        sun, 70, [&](Vec2 p) { return Circle(p, sun, 70); },
        [](Vec2) {
            return Color{1, 0.96f, 0.8f, 1};
        });
    Cloud(c, {170, 300}, 70, 0.9f);
    Cloud(c, {420, 520}, 50, 0.75f);
    Cloud(c, {620, 700}, 40, 0.6f);
    Cloud(c, {120, 760}, 36, 0.55f);
    // Far hills, near hills, and the meadow at the bottom.
    const Color far = Mix(t.hills, t.skyBottom, 0.5f);
    // Painted from far to near, since each layer is filled to the bottom and hides the one before.
    // The shading starts at y = 832, above the highest possible crest at about 862, so the blend
    // factor isn't negative on the hill.
    c.Shape([&](Vec2 p) { return Hills(p.x, h * 0.72f, 60, 1.3f) - p.y; },
            [&](Vec2 p) { return Mix(far, Shade(far, 0.85f), (p.y - h * 0.65f) / (h * 0.35f)); });
    c.Shape([&](Vec2 p) { return Hills(p.x, h * 0.84f, 45, 4.1f) - p.y; },
            [&](Vec2 p) {
                return Mix(t.hills, Shade(t.hills, 0.7f), (p.y - h * 0.78f) / (h * 0.22f));
            });
    c.Shape([&](Vec2 p) { return h * 0.95f + 6 * std::sin(p.x * 0.05f) - p.y; },
            [&](Vec2) { return t.grass; });
    return c;
}

Canvas PaintUnderground(const Theme& t) {
    Canvas c(kBackgroundWidth, kBackgroundHeight);
    const float w = static_cast<float>(kBackgroundWidth);
    const float h = static_cast<float>(kBackgroundHeight);
    c.Paint([&](Vec2 p) {
        const float broad = Noise(p, 180, 5, w, h) * 0.6f + Noise(p, 60, 6, w, h) * 0.4f;
        // Wavy rock layers about 140 pixels apart. The noise is added to the sine's phase to bend
        // them: a difference of 0.2 in broad shifts a layer by some 22 pixels.
        const float strata = 0.5f + 0.5f * std::sin(p.y * 0.045f + broad * 5);
        Color base = Mix(t.caveTop, t.caveBottom, p.y / h);
        base = Shade(base, 0.85f + 0.3f * broad);
        return Mix(base, Shade(base, 1.15f), strata * 0.25f);
    });
    // Scattered detail, dim enough to stay behind the blocks.
    for (int i = 0; i < 46; ++i) {
        // The second argument tells the draws for one item apart: 1 is x, 2 is y, 3 the size, and
        // 4, 6 and 7 serve the shapes below. A new property needs an unused number, or it will
        // follow an existing one.
        const float x = Hash01(i, 1, 71) * w;
        const float y = Hash01(i, 2, 71) * h;
        const float s = 10 + Hash01(i, 3, 71) * 26;
        // A new Decor value needs its own case here, or its cave gets no scattered detail.
        switch (t.decor) {
            case Decor::Roots: {
                const Vec2 a{x, y};
                const Vec2 b{x + (Hash01(i, 4, 71) - 0.5f) * 60, y + s * 2.2f};
                c.ShapeNear(
                    {x, y}, s * 2.6f + 70, [&](Vec2 p) { return Segment(p, a, b, 2.2f); },
                    [&](Vec2) { return t.caveDetail.WithAlpha(0.45f); });
                c.ShapeNear(
                    {x, y}, s * 2.6f + 70, [&](Vec2 p) { return Circle(p, b, s * 0.28f); },
                    [&](Vec2) { return t.caveDetail.WithAlpha(0.4f); });
                break;
            }
            case Decor::Crystals: {
                const std::vector<Vec2> tall{
                    {x, y - s * 1.4f}, {x + s * 0.45f, y}, {x, y + s * 0.5f}, {x - s * 0.45f, y}};
                // The glow goes down first so that the crystal is painted over it.
                c.ShapeNear(
                    {x, y}, s * 2.6f + 70,
                    [&](Vec2 p) {
                        return Circle(p, {x, y}, s * 2.2f);
                    },
                    [&](Vec2 p) {
                        const float f = 1 - (p - Vec2{x, y}).Magnitude() / (s * 2.2f);
                        return t.glow.WithAlpha(0.12f * f * f);
                    });
                c.ShapeNear(
                    {x, y}, s * 2.6f + 70, [&](Vec2 p) { return Polygon(p, tall); },
                    [&](Vec2 p) {
                        // The left half takes 0.7 of the glow colour and the right half 0.3, which
                        // makes the flat outline look like two facets.
                        return Mix(t.caveDetail, t.glow, 0.3f + 0.4f * (p.x > x ? 0.0f : 1.0f))
                            .WithAlpha(0.55f);
                    });
                break;
            }
            case Decor::Mushrooms: {
                const Vec2 cap{x, y};
                c.ShapeNear(
                    {x, y}, s * 2.6f + 70, [&](Vec2 p) { return Circle(p, cap, s * 1.8f); },
                    [&](Vec2 p) {
                        const float f = 1 - (p - cap).Magnitude() / (s * 1.8f);
                        return t.glow.WithAlpha(0.1f * f * f);
                    });
                // The stem runs from y to y + s and is painted before the cap, which then hides
                // its top.
                c.ShapeNear(
                    {x, y}, s * 2.6f + 70,
                    [&](Vec2 p) {
                        return RoundBox(p, {x, y + s * 0.5f}, {s * 0.16f, s * 0.5f}, 2);
                    },
                    [&](Vec2) { return Shade(t.caveDetail, 1.3f).WithAlpha(0.6f); });
                c.ShapeNear(
                    {x, y}, s * 2.6f + 70,
                    [&](Vec2 p) {
                        // Cuts the circle off just below its centre, leaving a dome.
                        return Intersect(Circle(p, cap, s * 0.6f), p.y - (y + s * 0.05f));
                    },
                    [&](Vec2) { return Mix(t.caveDetail, t.glow, 0.45f).WithAlpha(0.65f); });
                break;
            }
            case Decor::Magma: {
                const Vec2 a{x, y};
                const Vec2 b{x + (Hash01(i, 6, 71) - 0.5f) * 120,
                             y + (Hash01(i, 7, 71) - 0.5f) * 90};
                // The far end is at most 60 across and 45 down or up, 75 pixels away, plus the
                // radius of 9. Even the smallest s of 10 gives a reach of 96, so the glow is not
                // cut off.
                c.ShapeNear(
                    {x, y}, s * 2.6f + 70, [&](Vec2 p) { return Segment(p, a, b, 9); },
                    [&](Vec2 p) {
                        // Radius 0 gives the distance to the centre line itself, so the glow is
                        // strongest along the crack and gone at 9 pixels.
                        const float d = Segment(p, a, b, 0);
                        const float f = std::clamp(1 - d / 9, 0.0f, 1.0f);
                        return t.glow.WithAlpha(0.35f * f * f);
                    });
                c.ShapeNear(
                    {x, y}, s * 2.6f + 70, [&](Vec2 p) { return Segment(p, a, b, 1.6f); },
                    [&](Vec2) {
                        return Mix(t.glow, Color{1, 0.9f, 0.6f, 1}, 0.4f).WithAlpha(0.7f);
                    });
                break;
            }
        }
    }
    return c;
}

Canvas PaintWall(const Theme& t) {
    constexpr int width = 128;
    constexpr int height = 512;
    constexpr float brickHeight = 64;
    Canvas c(width, height, t.mortar);
    c.Paint([&](Vec2) { return t.mortar; });
    // Eight rows of 64 fill the height exactly, and an even number keeps the half-brick shift
    // alternating when segments are stacked.
    for (int row = 0; row < height / static_cast<int>(brickHeight); ++row) {
        const float offset = row % 2 == 0 ? 0.0f : 40.0f;
        // Starts at -1 because shifted rows need a brick centred on x = 0 to fill the left edge.
        // Bricks are 72 by 54 on a grid of 80 by 64, and the rest shows as mortar.
        for (int col = -1; col < 3; ++col) {
            const float x0 = offset + static_cast<float>(col) * 80.0f;
            const Vec2 center{x0 + 40, row * brickHeight + brickHeight * 0.5f};
            const float shade = 0.85f + 0.3f * Hash01(row, col + 5, 81);
            const Color stone = Shade(t.stone, shade);
            c.Shape(
                center.x - 42, center.y - 34, center.x + 42, center.y + 34,
                [&](Vec2 p) {
                    return RoundBox(p, center, {36, 27}, 9);
                },
                [&](Vec2 p) {
                    const float grain = Noise(p, 7, 83, width, height) - 0.5f;
                    const float top = (center.y - p.y) / 27;  // lit from above
                    return Shade(stone, 1.0f + 0.18f * top + 0.12f * grain);
                },
                1.5f);
        }
    }
    // Fade towards the field side so the wall reads as an edge, not a pattern.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Darkens both sides, so one picture serves the left and the right wall. The factor is
            // 0.65 at the outermost pixel, 0.825 at 9 pixels in and 1 from 18 on. It runs last so
            // that bricks and mortar darken alike.
            const float edge = std::min(x, width - 1 - x) / 18.0f;
            Color& p = c.At(x, y);
            p = Shade(p, 0.65f + 0.35f * std::clamp(edge, 0.0f, 1.0f));
        }
    return c;
}

Canvas PaintCeiling(const Theme& t) {
    constexpr int width = 512;
    constexpr int height = 256;
    constexpr float band = 44;
    Canvas c(width, height);
    c.Paint([&](Vec2 p) {
        const float n = Noise(p, 40, 91, width, 0) * 0.6f + Noise(p, 12, 92, width, 0) * 0.4f;
        // Runs from 0 at the top to 1 where the metal band begins, so the rock brightens towards
        // the field.
        const float depth = p.y / (height - band);
        return Shade(t.rock, 0.55f + 0.45f * depth + 0.3f * (n - 0.5f));
    });
    // The metal band the spikes hang from.
    c.Shape([&](Vec2 p) { return (height - band) - p.y; },
            [&](Vec2 p) {
                const float f = (p.y - (height - band)) / band;
                return Shade(t.metal, 1.15f - 0.55f * f);
            });
    for (int i = 0; i < 8; ++i) {
        // Bolts sit at x = 32, 96 and so on to 480. The half step at both ends keeps the spacing
        // even across a repeat, and the positions match the tips in PaintSpikes().
        const Vec2 bolt{32.0f + 64.0f * static_cast<float>(i), height - band * 0.5f};
        // A dark, slightly larger disc set 1.5 pixels lower, painted first to show as a shadow
        // under the bolt.
        c.Shape(
            [&](Vec2 p) {
                return Circle(p, {bolt.x, bolt.y + 1.5f}, 6);
            },
            [&](Vec2) { return Shade(t.metal, 0.35f); });
        c.Shape([&](Vec2 p) { return Circle(p, bolt, 5.5f); },
                [&](Vec2 p) { return Shade(t.metal, 1.4f - 0.06f * (p.y - bolt.y + 5)); });
    }
    c.Shape([&](Vec2 p) { return std::fabs(p.y - (height - band)) - 1.5f; },
            [&](Vec2) { return Shade(t.metal, 0.3f); });
    return c;
}

Canvas PaintSpikes() {
    constexpr int width = 512;
    constexpr int height = 128;
    constexpr int count = 8;
    constexpr float pitch = static_cast<float>(width) / count;
    Canvas c(width, height);
    const Color steel{0.78f, 0.8f, 0.86f, 1};
    for (int i = 0; i < count; ++i) {
        const float x0 = pitch * static_cast<float>(i);
        // The wide side is at y = 0, so the spike points down. The 2 pixels left free at each side
        // leave room for the outline, which grows the triangle by 1.5.
        const std::vector<Vec2> spike{
            {x0 + 2, 0}, {x0 + pitch - 2, 0}, {x0 + pitch * 0.5f, height - 6.0f}};
        const float mid = x0 + pitch * 0.5f;
        c.Shape(
            x0, 0, x0 + pitch, height, [&](Vec2 p) { return Polygon(p, spike) - 1.5f; },
            [&](Vec2) {
                return Color{0.12f, 0.12f, 0.16f, 1};
            });
        // The same triangle shrunk by 1.5, so a dark rim of 3 pixels remains around the steel.
        c.Shape(
            x0, 0, x0 + pitch, height, [&](Vec2 p) { return Polygon(p, spike) + 1.5f; },
            [&](Vec2 p) {
                const float along = p.y / height;
                return p.x < mid ? Shade(steel, 1.25f - 0.2f * along)
                                 : Shade(steel, 0.7f - 0.15f * along);
            });
    }
    return c;
}

Canvas PaintSafetyBar() {
    constexpr int width = 256;
    constexpr int height = 32;
    Canvas c(width, height);
    const Color yellow{0.98f, 0.8f, 0.12f, 1};
    const Color black{0.1f, 0.1f, 0.12f, 1};
    c.Paint([&](Vec2 p) {
        // Adding y to x slants the stripes. The width of 256 is a multiple of the 32 pixel period,
        // so bars laid end to end continue the pattern.
        const float stripe = std::fmod(p.x + p.y + 256.0f, 32.0f);
        const Color base = stripe < 16 ? yellow : black;
        // Rounds the bar by darkening its long edges: 0.7 at the rim, 0.85 at 2 pixels in and full
        // colour from 4.
        const float edge = std::min(p.y, height - p.y) / 4.0f;
        return Shade(base, 0.7f + 0.3f * std::clamp(edge, 0.0f, 1.0f));
    });
    return c;
}

}  // namespace art
