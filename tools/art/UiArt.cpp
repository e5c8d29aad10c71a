/*
 * Draws icons by combining simple distance shapes, negative inside, and filling them in white; the
 * beetle alone has other colours. Union joins parts, Subtract cuts holes and Intersect keeps only
 * what its parts share. The painters hold no state between calls, and each returns its own canvas.
 * Coordinates are pixels with y down, written for the 96 pixel square, so changing kIcon alone
 * does not scale the drawings.
 */
#include "tools/art/UiArt.h"

#include <array>
#include <cmath>

namespace art {

namespace {

constexpr int kIcon = 96;
const Color kWhite{1, 1, 1, 1};

auto White() {
    return [](Vec2) { return kWhite; };
}

}  // namespace

Canvas PaintIconSettings() {
    Canvas c(kIcon, kIcon);
    const Vec2 center{48, 48};
    // A gear: a ring with eight square teeth, and a hole.
    c.Shape(
        [&](Vec2 p) {
            float d = Circle(p, center, 30);
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(i) * 45 * engine::kDeg2Rad;
                const Vec2 dir{std::cos(a), std::sin(a)};
                const Vec2 local = p - center;
                // Turns the point into the tooth's own frame: the first value runs outward along
                // dir, the second across it. For i = 2, dir is about (0, 1), so the pixel (48, 88)
                // becomes (40, 0), inside the tooth, which spans 24 to 42.
                const Vec2 q{Vec2::Dot(local, dir), Vec2::Dot(local, {-dir.y, dir.x})};
                d = Union(d, RoundBox(q, {33, 0}, {9, 8}, 2));
            }
            return Subtract(d, Circle(p, center, 13));
        },
        White());
    return c;
}

Canvas PaintIconClose() {
    Canvas c(kIcon, kIcon);
    c.Shape(
        [](Vec2 p) {
            return Union(Segment(p, {24, 24}, {72, 72}, 8), Segment(p, {72, 24}, {24, 72}, 8));
        },
        White());
    return c;
}

Canvas PaintIconLevels() {
    Canvas c(kIcon, kIcon);
    c.Shape(
        [](Vec2 p) {
            // Starts far outside everything, so that the first Union takes the first tile's
            // distance.
            float d = 1e9f;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    d = Union(d, RoundBox(p, {20.0f + 28 * x, 20.0f + 28 * y}, {11, 11}, 4));
            return d;
        },
        White());
    return c;
}

Canvas PaintIconSound() {
    Canvas c(kIcon, kIcon);
    const std::array<Vec2, 6> speaker{Vec2{14, 36}, Vec2{30, 36}, Vec2{50, 18},
                                      Vec2{50, 78}, Vec2{30, 60}, Vec2{14, 60}};
    c.Shape([&](Vec2 p) { return Polygon(p, speaker); }, White());
    // Two arcs of sound on the right.
    for (float r : {16.0f, 30.0f})
        c.Shape(
            [r](Vec2 p) {
                const Vec2 center{52, 48};
                // The absolute value turns a disc into a band reaching 4 pixels to both sides of
                // r, so r = 16 fills 12 to 20 from the centre.
                const float ring = std::fabs(Circle(p, center, r)) - 4;
                const float right = -(p.x - center.x - 4);
                // Negative within about 48 degrees of the +x axis. At (68, 48) the three values
                // are -4, -12 and -17.6; the largest is still negative, so the pixel is drawn,
                // while at (36, 48) right is +20 and it is not.
                const float cone = std::fabs(p.y - center.y) - (p.x - center.x) * 1.1f;
                return Intersect(ring, Intersect(right, cone));
            },
            White());
    return c;
}

Canvas PaintIconHaptic() {
    Canvas c(kIcon, kIcon);
    // A phone with two pairs of shake lines.
    c.Shape(
        [](Vec2 p) {
            const float body = RoundBox(p, {48, 48}, {17, 30}, 6);
            return Subtract(body, RoundBox(p, {48, 46}, {11, 20}, 2));
        },
        White());
    c.Shape(
        [](Vec2 p) {
            float d = Segment(p, {16, 30}, {16, 66}, 3.5f);
            d = Union(d, Segment(p, {80, 30}, {80, 66}, 3.5f));
            d = Union(d, Segment(p, {7, 38}, {7, 58}, 3.5f));
            return Union(d, Segment(p, {89, 38}, {89, 58}, 3.5f));
        },
        White());
    return c;
}

Canvas PaintIconCheck() {
    Canvas c(kIcon, kIcon);
    c.Shape(
        [](Vec2 p) {
            return Union(Segment(p, {18, 50}, {40, 72}, 8), Segment(p, {40, 72}, {80, 26}, 8));
        },
        White());
    return c;
}

Canvas PaintIconCeiling() {
    Canvas c(kIcon, kIcon);
    // A bar with three spikes hanging from it.
    c.Shape(
        [](Vec2 p) {
            float d = RoundBox(p, {48, 22}, {42, 10}, 3);
            for (int i = 0; i < 3; ++i) {
                const float x = 20.0f + 28 * i;
                // The bases sit at y 30 while the bar ends at 32, an overlap of 2 pixels that
                // hides the joint.
                const std::array<Vec2, 3> spike{Vec2{x - 13, 30}, Vec2{x + 13, 30}, Vec2{x, 80}};
                d = Union(d, Polygon(p, spike));
            }
            return d;
        },
        White());
    return c;
}

Canvas PaintIconFlag() {
    Canvas c(kIcon, kIcon);
    c.Shape(
        [](Vec2 p) {
            const float pole = RoundBox(p, {26, 50}, {4, 40}, 2);
            const std::array<Vec2, 3> cloth{Vec2{30, 12}, Vec2{80, 28}, Vec2{30, 46}};
            return Union(pole, Polygon(p, cloth));
        },
        White());
    return c;
}

Canvas PaintSpinner() {
    Canvas c(kIcon, kIcon);
    // Eight dots round a circle, fading: turned in steps, it reads as a spinner.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45 * engine::kDeg2Rad;
        // Sine for x and minus cosine for y put dot 0 at the top, (48, 14), and run clockwise,
        // with dot 2 at (82, 48).
        const Vec2 at{48 + std::sin(a) * 34, 48 - std::cos(a) * 34};
        // Falls from 1 for the first dot to 0.23 for the eighth, so the last one stays visible.
        const float alpha = 1.0f - static_cast<float>(i) * 0.11f;
        c.ShapeNear(
            at, 10, [at](Vec2 p) { return Circle(p, at, 9); },
            [alpha](Vec2) {
                return Color{1, 1, 1, alpha};
            });
    }
    return c;
}

Canvas PaintBeetle() {
    constexpr int w = 128, h = 96;
    Canvas c(w, h);
    const Color shell{0.25f, 0.7f, 0.55f, 1};
    const Color limb{0.62f, 0.78f, 0.7f, 1};
    const Color head{0.14f, 0.42f, 0.34f, 1};
    // Legs first, under the body, bent back as if pushing.
    for (int i = 0; i < 3; ++i) {
        // The legs stand at x 40, 62 and 84 and start at y 60, above the shell's lower edge at 70,
        // so the shell painted later covers their upper ends.
        const float x = 40.0f + 22 * i;
        c.Shape(
            [x](Vec2 p) {
                return Union(Segment(p, {x, 60}, {x - 8, 76}, 3.5f),
                             Segment(p, {x - 8, 76}, {x - 16, 90}, 3.5f));
            },
            [limb](Vec2) { return limb; });
    }
    // Antennae, the head pushing to the right, and the shell with its seam and shine.
    c.Shape(
        [](Vec2 p) {
            return Union(Segment(p, {104, 40}, {118, 22}, 2.5f),
                         Segment(p, {108, 44}, {124, 34}, 2.5f));
        },
        [limb](Vec2) { return limb; });
    c.Shape([](Vec2 p) { return Circle(p, {102, 54}, 15); }, [head](Vec2) { return head; });
    c.Shape(
        [](Vec2 p) {
            return Circle(p, {108, 50}, 3.5f);
        },
        [](Vec2) {
            return Color{1, 1, 1, 1};
        });
    c.Shape(
        [](Vec2 p) {
            // Covers y 26 to 70, and a radius equal to the half height makes the ends round. The
            // shade runs from 1.25 at the top to 0.45 at the bottom.
            return RoundBox(p, {60, 48}, {38, 22}, 22);
        },
        [shell](Vec2 p) { return Shade(shell, 1.25f - (p.y - 26) / 55); });
    c.Shape(
        [](Vec2 p) {
            return Segment(p, {60, 28}, {60, 68}, 1.5f);
        },
        [head](Vec2) { return head.WithAlpha(0.8f); });
    c.Shape(
        [](Vec2 p) {
            return RoundBox(p, {46, 36}, {12, 4}, 4);
        },
        [](Vec2) {
            return Color{1, 1, 1, 0.45f};
        },
        2);
    return c;
}

}  // namespace art
