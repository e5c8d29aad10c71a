/*
 * Paints the item, goal block, particle and interface pictures, each function returning its own
 * canvas that starts fully transparent. Shapes are laid over one another, so the order of calls in
 * a function is the order of layers, from shadow and rim to highlights. DropShadow and Glossy take
 * the same distance function, which keeps a shadow, rim and body in step. PaintHeartHalf is the
 * one function that cuts up another's result.
 */
#include "tools/art/ItemArt.h"

namespace art {

namespace {

// Colour channels are given as 0 to 255, but alpha as 0 to 1.
Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// A soft shadow under a shape, for items that float over the field.
template <class Sdf>
void DropShadow(Canvas& c, Sdf&& sdf, Vec2 offset, float softness) {
    // Sampling at p - offset moves the copy by +offset. A softness of 3 fades it from 1.5 pixels
    // inside its edge to 1.5 outside. It has to be drawn before the shape it belongs to.
    c.Shape([&](Vec2 p) { return sdf(p - offset); },
            [](Vec2) {
                return Color{0, 0, 0, 0.28f};
            },
            softness);
}

// Outline, body and a highlight for a shape lit from the top left.
template <class Sdf>
void Glossy(Canvas& c, Sdf&& sdf, Color body, Color rim, float rimWidth, Vec2 center, float size) {
    // The rim is the whole shape grown by rimWidth; the body painted over it leaves just that band
    // showing.
    c.Shape([&](Vec2 p) { return sdf(p) - rimWidth; }, [&](Vec2) { return rim; });
    c.Shape(sdf, [&](Vec2 p) {
        // Zero at the centre, where the shade is 1.12. Half a size straight above it is 1.32 and
        // half a size below 0.92; the x term tilts the light to the left.
        const float t = ((p.y - center.y) + (p.x - center.x) * 0.35f) / size;
        return Shade(body, 1.12f - 0.4f * t);
    });
}

}  // namespace

Canvas PaintBall() {
    constexpr int n = 128;
    Canvas c(n, n);
    const Vec2 center{64, 64};
    const float r = 58;
    c.Shape([&](Vec2 p) { return Circle(p, center, r); },
            [](Vec2) {
                return Color{0.16f, 0.18f, 0.26f, 1};
            });
    c.Shape([&](Vec2 p) { return Circle(p, center, r - 3.5f); },
            [&](Vec2 p) {
                // A sphere lit from the top left: white to a cool grey.
                const Vec2 light{center.x - 20, center.y - 22};
                // Squaring f keeps a broad white area near the light. The far edge of the sphere
                // is about 84 pixels away, giving f near 0.94 and a mix of about 0.88 towards
                // grey.
                const float f = std::clamp((p - light).Magnitude() / (r * 1.55f), 0.0f, 1.0f);
                return Mix(Color{1, 1, 1, 1}, Color{0.62f, 0.68f, 0.8f, 1}, f * f);
            });
    // The wide soft edge of 4 pixels blurs this highlight into the sphere.
    c.Shape(
        [&](Vec2 p) {
            return Circle(p, {center.x - 19, center.y - 22}, 13);
        },
        [](Vec2) {
            return Color{1, 1, 1, 0.85f};
        },
        4);
    return c;
}

Canvas PaintHeart() {
    constexpr int n = 128;
    Canvas c(n, n);
    const Vec2 center{64, 66};
    auto heart = [&](Vec2 p) { return Heart(p, center, 108); };
    DropShadow(c, heart, {0, 4}, 3);
    Glossy(c, heart, Rgb(236, 52, 76), Rgb(110, 14, 34), 4, center, 108);
    c.Shape(
        [&](Vec2 p) {
            return Circle(p, {center.x - 26, center.y - 22}, 10);
        },
        [](Vec2) {
            return Color{1, 1, 1, 0.75f};
        },
        3);
    return c;
}

// A negative side keeps the left half, any other value the right. Both keep the full canvas size,
// so halves drawn at the same place line up as one heart.
Canvas PaintHeartHalf(int side) {
    Canvas whole = PaintHeart();
    Canvas half(whole.Width(), whole.Height());
    // The crack: a zigzag down the middle.
    auto crackX = [](float y) {
        // A triangle wave with a period of 28 rows: the crack is at x 57 for phase 0, reaches 71
        // at phase 0.5 and comes back.
        const float phase = std::fmod(y, 28.0f) / 28.0f;
        return 64.0f + (phase < 0.5f ? phase : 1 - phase) * 28.0f - 7.0f;
    };
    for (int y = 0; y < whole.Height(); ++y)
        for (int x = 0; x < whole.Width(); ++x) {
            const float edge = static_cast<float>(x) + 0.5f - crackX(static_cast<float>(y));
            // Drops 1.5 pixels on either side of the crack, so a gap about 3 pixels wide parts the
            // two halves. Pixels not kept stay transparent.
            const bool keep = side < 0 ? edge < -1.5f : edge > 1.5f;
            if (keep)
                half.At(x, y) = whole.At(x, y);
        }
    return half;
}

Canvas PaintHeartEmpty() {
    constexpr int n = 128;
    Canvas c(n, n);
    // Centre, size and outline width match PaintHeart, so a full and an empty heart cover the same
    // area.
    const Vec2 center{64, 66};
    auto heart = [&](Vec2 p) { return Heart(p, center, 108); };
    c.Shape([&](Vec2 p) { return heart(p) - 4; }, [](Vec2) { return Rgb(60, 40, 52); });
    // Lies over the solid fill above, so the result is an opaque mix, not a see-through heart: red
    // becomes 0.55 * 120 + 0.45 * 60 = 93.
    c.Shape(heart, [](Vec2) { return Rgb(120, 100, 112, 0.55f); });
    return c;
}

Canvas PaintCoin() {
    constexpr int n = 96;
    Canvas c(n, n);
    const Vec2 center{48, 48};
    auto disc = [&](Vec2 p) { return Circle(p, center, 42); };
    DropShadow(c, disc, {0, 3}, 3);
    Glossy(c, disc, Rgb(255, 196, 40), Rgb(150, 86, 10), 3.5f, center, 84);
    // The absolute distance to a circle makes a ring, here 4.4 pixels wide around radius 32.
    c.Shape([&](Vec2 p) { return std::fabs(Circle(p, center, 32)) - 2.2f; },
            [](Vec2) { return Rgb(206, 132, 16); });
    // One set of points serves both stars: grown by 1 in the dark colour, then shrunk by 1.5 in
    // the light one, which leaves an edge of about 2.5 pixels.
    const auto star = StarPoints(center, 21, 9, 5);
    c.Shape([&](Vec2 p) { return Polygon(p, star) - 1; }, [](Vec2) { return Rgb(214, 140, 18); });
    c.Shape([&](Vec2 p) { return Polygon(p, star) + 1.5f; },
            [](Vec2) { return Rgb(255, 226, 110); });
    c.Shape(
        [&](Vec2 p) {
            return Segment(p, {30, 26}, {40, 18}, 3.5f);
        },
        [](Vec2) {
            return Color{1, 1, 1, 0.7f};
        },
        2);
    return c;
}

Canvas PaintGem() {
    constexpr int n = 96;
    Canvas c(n, n);
    const Color body = Rgb(60, 220, 170);
    const std::vector<Vec2> outline{{26, 18}, {70, 18}, {88, 40}, {48, 86}, {8, 40}};
    c.Shape([&](Vec2 p) { return Polygon(p, outline) - 3.5f; },
            [](Vec2) { return Rgb(12, 70, 60); });
    // The facets do not cover everything: this plain body colour stays visible in the middle
    // triangle and beside the table.
    c.Shape([&](Vec2 p) { return Polygon(p, outline); }, [&](Vec2) { return body; });
    // Facets: the table on top, light left, dark right.
    const std::vector<Vec2> table{{26, 18}, {70, 18}, {60, 40}, {36, 40}};
    // The facets reuse corners of the outline, so moving one of those means moving it in each
    // list.
    const std::vector<Vec2> left{{8, 40}, {36, 40}, {48, 86}};
    const std::vector<Vec2> right{{60, 40}, {88, 40}, {48, 86}};
    c.Shape([&](Vec2 p) { return Polygon(p, table); }, [&](Vec2) { return Shade(body, 1.45f); });
    c.Shape([&](Vec2 p) { return Polygon(p, left); }, [&](Vec2) { return Shade(body, 1.15f); });
    c.Shape([&](Vec2 p) { return Polygon(p, right); }, [&](Vec2) { return Shade(body, 0.72f); });
    c.Shape(
        [&](Vec2 p) {
            return Segment(p, {30, 24}, {42, 24}, 2.5f);
        },
        [](Vec2) {
            return Color{1, 1, 1, 0.9f};
        },
        1.5f);
    return c;
}

Canvas PaintStar() {
    constexpr int n = 128;
    Canvas c(n, n);
    const Vec2 center{64, 68};
    const auto points = StarPoints(center, 58, 25, 5);
    auto star = [&](Vec2 p) { return Polygon(p, points) + 4; };  // rounded by the offset
    DropShadow(c, star, {0, 4}, 3);
    // The rim grows the shape by the same 4 pixels that the star was shrunk by, so it ends exactly
    // on the original points.
    Glossy(c, star, Rgb(255, 214, 50), Rgb(170, 90, 10), 4, center, 110);
    const auto inner = StarPoints({center.x, center.y + 2}, 30, 13, 5);
    c.Shape([&](Vec2 p) { return Polygon(p, inner) + 2; }, [](Vec2) { return Rgb(255, 240, 150); });
    return c;
}

Canvas PaintGoalBlock() {
    constexpr int n = 192;
    Canvas c(n, n);
    const Vec2 center{96, 96};
    const Color frame = Rgb(255, 196, 54);
    const Color body = Rgb(108, 56, 186);
    auto box = [&](Vec2 p) { return RoundBox(p, center, {92, 92}, 26); };
    // Grown by 1 here and shrunk by 3 for the frame, which leaves a dark outline 4 pixels wide.
    c.Shape([&](Vec2 p) { return box(p) - 1; }, [](Vec2) { return Rgb(50, 22, 70); });
    c.Shape([&](Vec2 p) { return box(p) + 3; },
            [&](Vec2 p) { return Shade(frame, 1.15f - 0.35f * (p.y / n)); });
    // The frame reaches 89 pixels from the centre and this panel 74, so 15 pixels of frame remain
    // on each side.
    c.Shape(
        [&](Vec2 p) {
            return RoundBox(p, center, {74, 74}, 16);
        },
        [&](Vec2 p) {
            const float f = (p - center).Magnitude() / 100;
            return Mix(Shade(body, 1.5f), Shade(body, 0.7f), f);
        });
    // A glow and the star that the goal gives.
    c.Shape([&](Vec2 p) { return Circle(p, center, 70); },
            [&](Vec2 p) {
                // Alpha falls with the square from 0.45 in the centre to about 0.11 halfway and 0
                // at radius 70, so the glow has no visible border.
                const float f = 1 - (p - center).Magnitude() / 70;
                return Color{1, 0.9f, 0.6f, 0.45f * f * f};
            });
    const auto star = StarPoints({center.x, center.y + 4}, 52, 22, 5);
    c.Shape([&](Vec2 p) { return Polygon(p, star) + 1; }, [](Vec2) { return Rgb(150, 80, 10); });
    c.Shape([&](Vec2 p) { return Polygon(p, star) + 4.5f; },
            [&](Vec2 p) { return Shade(Rgb(255, 222, 80), 1.2f - 0.4f * ((p.y - 50) / 100)); });
    for (const Vec2 at : {Vec2{40, 40}, Vec2{152, 44}, Vec2{150, 150}, Vec2{42, 148}}) {
        const auto sparkle = StarPoints(at, 10, 2.5f, 4);
        c.Shape([&](Vec2 p) { return Polygon(p, sparkle); },
                [](Vec2) { return Rgb(255, 250, 220); });
    }
    return c;
}

Canvas PaintParticleSoft() {
    constexpr int n = 64;
    Canvas c(n, n);
    // Paint sets the pixels directly: all are white, even where alpha is 0, and only the alpha
    // varies. Halfway out it is 0.25, and the corners beyond radius 32 are clear.
    c.Paint([](Vec2 p) {
        const float d = std::clamp((p - Vec2{32, 32}).Magnitude() / 32, 0.0f, 1.0f);
        const float a = (1 - d) * (1 - d);
        return Color{1, 1, 1, a};
    });
    return c;
}

Canvas PaintParticleSpark() {
    constexpr int n = 64;
    Canvas c(n, n);
    const auto star = StarPoints({32, 32}, 31, 5, 4);
    c.Shape([&](Vec2 p) { return Polygon(p, star); },
            [](Vec2 p) {
                // Fully opaque up to a fifth of the way out, then fading to about 0.23 at the
                // tips.
                const float d = (p - Vec2{32, 32}).Magnitude() / 32;
                return Color{1, 1, 1, std::clamp(1.2f - d, 0.0f, 1.0f)};
            },
            1.5f);
    return c;
}

Canvas PaintParticleSquare() {
    constexpr int n = 32;
    Canvas c(n, n);
    c.Shape(
        [](Vec2 p) {
            return RoundBox(p, {16, 16}, {15, 15}, 5);
        },
        [](Vec2) {
            return Color{1, 1, 1, 1};
        });
    return c;
}

Canvas PaintParticleRing() {
    constexpr int n = 64;
    Canvas c(n, n);
    c.Shape(
        [](Vec2 p) {
            // The ring reaches radius 30 of the 32 available, leaving room for its softened edge.
            return std::fabs(Circle(p, {32, 32}, 26)) - 4;
        },
        [](Vec2) {
            return Color{1, 1, 1, 1};
        },
        1.5f);
    return c;
}

Canvas PaintUiPanel() {
    constexpr int n = 96;
    Canvas c(n, n);
    const Vec2 center{48, 48};
    c.Shape(
        [&](Vec2 p) {
            return RoundBox(p, center, {47, 47}, 26);
        },
        [](Vec2) {
            return Color{0.55f, 0.58f, 0.66f, 1};
        });
    // A flat middle: the renderer fills it rather than stretching it.
    c.Shape(
        [&](Vec2 p) {
            return RoundBox(p, center, {44, 44}, 23);
        },
        [](Vec2) {
            return Color{1, 1, 1, 1};
        });
    return c;
}

Canvas PaintUiButton() {
    constexpr int n = 96;
    Canvas c(n, n);
    const Vec2 center{48, 48};
    c.Shape(
        [&](Vec2 p) {
            return RoundBox(p, {center.x, center.y + 3}, {46, 43}, 36);
        },
        [](Vec2) {
            return Color{0.6f, 0.62f, 0.7f, 1};
        });
    // The face ends at y 90 and the grey shape behind it at 94, which leaves a 4 pixel lip below,
    // while the sides show only 1 pixel.
    c.Shape(
        [&](Vec2 p) {
            return RoundBox(p, {center.x, center.y - 1}, {45, 43}, 36);
        },
        [](Vec2) {
            return Color{1, 1, 1, 1};
        });
    return c;
}

Canvas PaintUiCircle() {
    constexpr int n = 128;
    Canvas c(n, n);
    // Radius 62 leaves 2 clear pixels at each side, so the smoothed edge is not cut off by the
    // canvas.
    c.Shape([](Vec2 p) { return Circle(p, {64, 64}, 62); }, [](Vec2) { return Color{1, 1, 1, 1}; });
    return c;
}

}  // namespace art
