/*
 * Paints the ad pictures in layers, background first, since later shapes cover earlier ones. A
 * shape is a pair of callables: one gives a point's distance to the outline, negative inside, the
 * other the colour there. Coordinates are pixels with y growing downwards. Positions and colours
 * follow from the loop indices, the variant and Hash01, with no state kept between calls.
 */
#include "tools/art/AdArt.h"

#include <cmath>

namespace art {

namespace {

// Indices wrap round the palette: 7 with five colours gives entry 2. An empty palette gives one
// fixed colour, which also avoids a modulo by zero. The index must not be negative, as the cast
// would make it huge.
Color ColorAt(const std::vector<Color>& colors, int i) {
    if (colors.empty())
        return {0.8f, 0.4f, 0.3f, 1};
    return colors[static_cast<std::size_t>(i) % colors.size()];
}

// A rounded block lit from the top left, with a rim and a shine.
void Block(Canvas& c, Vec2 center, float half, Color body) {
    const float radius = half * 0.28f;
    c.ShapeNear(
        center, half + 2,
        [&](Vec2 p) {
            return RoundBox(p, center, {half, half}, radius);
        },
        [&](Vec2) { return Shade(body, 0.62f); });
    // Drawn 4 pixels smaller on each side, so the darker shape beneath stays visible as the rim.
    c.ShapeNear(
        center, half,
        [&](Vec2 p) {
            return RoundBox(p, center, {half - 4, half - 4}, radius);
        },
        [&](Vec2 p) {
            // Runs from about -0.7 at the top left corner to 0.7 at the bottom right, so the shade
            // factor falls from about 1.43 to 0.8, with 1.12 at the centre.
            const float t = ((p.y - center.y) + (p.x - center.x) * 0.4f) / (half * 2);
            return Shade(body, 1.12f - 0.45f * t);
        });
    const Vec2 shine{center.x - half * 0.35f, center.y - half * 0.4f};
    c.ShapeNear(
        shine, half * 0.4f, [&](Vec2 p) { return Circle(p, shine, half * 0.18f); },
        [](Vec2) {
            return Color{1, 1, 1, 0.55f};
        },
        3);
}

void Ball(Canvas& c, Vec2 center, float r) {
    c.ShapeNear(
        center, r + 3, [&](Vec2 p) { return Circle(p, center, r); },
        [](Vec2) {
            return Color{0.16f, 0.18f, 0.26f, 1};
        });
    c.ShapeNear(
        center, r, [&](Vec2 p) { return Circle(p, center, r - 3); },
        [&](Vec2 p) {
            const Vec2 light{center.x - r * 0.35f, center.y - r * 0.38f};
            // The light sits about 0.52 r off centre, so the farthest edge is some 1.52 r away;
            // dividing by 1.55 r spends nearly the whole ramp inside the ball. Squaring f keeps
            // the bright part wide.
            const float f = std::clamp((p - light).Magnitude() / (r * 1.55f), 0.0f, 1.0f);
            return Mix(Color{1, 1, 1, 1}, Color{0.62f, 0.68f, 0.8f, 1}, f * f);
        });
}

void Sparkle(Canvas& c, Vec2 at, float size, Color color) {
    const auto points = StarPoints(at, size, size * 0.3f, 4);
    c.ShapeNear(
        at, size + 2, [&](Vec2 p) { return Polygon(p, points); }, [&](Vec2) { return color; });
}

}  // namespace

Canvas PaintAdCard(const Theme& t, const std::vector<Color>& colors, int variant) {
    const float w = kAdCardWidth;
    const float h = kAdCardHeight;
    Canvas c(kAdCardWidth, kAdCardHeight);
    const float surface = h * 0.36f;
    c.Paint([&](Vec2 p) {
        if (p.y < surface)
            return Mix(t.skyTop, t.skyBottom, p.y / surface);
        return Mix(t.caveTop, t.caveBottom, (p.y - surface) / (h - surface));
    });
    // Hills on the surface line, grass along it.
    c.Shape(
        [&](Vec2 p) {
            return surface - 40 * (0.6f * std::sin(p.x * 0.012f + variant) + 0.4f) - p.y;
        },
        [&](Vec2) { return Mix(t.hills, t.skyBottom, 0.35f); });
    c.Shape(
        0, surface - 14, w, surface + 14, [&](Vec2 p) { return std::abs(p.y - surface) - 9; },
        [&](Vec2) { return t.grass; });
    // The cave's glow and detail.
    for (int i = 0; i < 7; ++i) {
        const Vec2 at{Hash01(i, variant, 7) * w, surface + 60 + Hash01(variant, i, 11) * (h - 260)};
        const float r = 14 + 26 * Hash01(i, i, 3);
        c.ShapeNear(
            at, r * 3, [&](Vec2 p) { return Circle(p, at, r * 3); },
            [&](Vec2 p) {
                // Falls from 1 at the centre to 0 at the rim. Squared, it gives an alpha of 0.25
                // in the middle and about 0.06 halfway out, so the glow ends without a visible
                // edge.
                const float f = 1 - (p - at).Magnitude() / (r * 3);
                return t.glow.WithAlpha(0.25f * f * f);
            });
        c.ShapeNear(
            at, r, [&](Vec2 p) { return Circle(p, at, r * 0.5f); },
            [&](Vec2) { return t.caveDetail; });
    }
    // A stack of blocks: runs of one colour, linked, under the ball.
    const float cell = 96;
    // The centre of the first column: (600 - 480) / 2 + 48 = 108, which centres the five columns
    // on the card.
    const float left = (w - cell * 5) / 2 + cell / 2;
    const float top = surface + 90;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            // One gap in the top row, moving left as the variant grows: column 2 for variant 0,
            // column 1 for variant 1. The ball's x below solves the same equation for the column,
            // so change both together.
            const bool hole = row == 0 && (col + variant) % 5 == 2;
            if (hole)
                continue;
            // Halving gives neighbours the same number. For variant 0 the top two rows read 0 0 1
            // 1 2 and the lower two 0 1 1 2 2, so the runs do not all line up.
            const int run = (col + row / 2 + variant) / 2;
            Block(c, {left + col * cell, top + row * cell}, cell / 2 - 3,
                  ColorAt(colors, run + variant * 3));
        }
    // The ball dropping into the gap, with its trail.
    const Vec2 ball{left + static_cast<float>((2 + 5 - variant % 5) % 5) * cell, surface - 110};
    // Radii shrink from 32 to 14 as the discs climb; they are painted before the ball, which
    // covers the lowest one's overlap.
    for (int i = 1; i <= 4; ++i) {
        const Vec2 at{ball.x, ball.y - 26.0f * static_cast<float>(i)};
        c.ShapeNear(
            at, 40, [&](Vec2 p) { return Circle(p, at, 38 - 6.0f * i); },
            [&](Vec2) {
                return Color{1, 1, 1, 0.16f};
            });
    }
    Ball(c, ball, 44);
    Sparkle(c, {ball.x + 70, ball.y + 20}, 18, {1, 0.95f, 0.6f, 0.9f});
    Sparkle(c, {ball.x - 80, ball.y + 60}, 12, {1, 1, 1, 0.8f});
    // The bottom, where the title band goes: darker, so that the words stand out.
    c.Shape(
        0, h - 160, w, h, [&](Vec2 p) { return (h - 160) - p.y; },
        [&](Vec2 p) {
            // Alpha climbs from 0 at the band's top edge to 0.35 at the card's bottom. The band is
            // painted last because the lowest blocks, centred at y 666, reach into it.
            return Color{0, 0, 0, 0.35f * (p.y - (h - 160)) / 160};
        });
    return c;
}

Canvas PaintAdBanner(const std::vector<Color>& colors) {
    const float w = kAdBannerWidth;
    const float h = kAdBannerHeight;
    Canvas c(kAdBannerWidth, kAdBannerHeight);
    const Color from{0.14f, 0.16f, 0.36f, 1};
    const Color to{0.36f, 0.14f, 0.42f, 1};
    c.Paint([&](Vec2 p) { return Mix(from, to, p.x / w); });
    // Three linked blocks and the ball at the left; the words go to the right.
    for (int i = 0; i < 3; ++i)
        Block(c, {86.0f + 40.0f * i, h - 30}, 18, ColorAt(colors, i / 2 + 1));
    // Sits over the middle block, at 86 + 40 = 126. Its lower edge is at y 50, 2 pixels above the
    // block's top at 70 - 18 = 52.
    Ball(c, {126, 30}, 20);
    for (int i = 0; i < 9; ++i) {
        // Starting at 200 keeps the sparkles clear of the last block, which ends at 166 + 18 =
        // 184.
        const Vec2 at{200 + Hash01(i, 1, 5) * (w - 220), 10 + Hash01(1, i, 9) * (h - 20)};
        Sparkle(c, at, 3 + 4 * Hash01(i, i, 2), {1, 1, 1, 0.35f});
    }
    return c;
}

}  // namespace art
