/*
 * Paints four pictures from signed distances: a shape is a function that is negative inside, and
 * subtracting a number from it grows the outline by that many pixels. Each painter lays its layers
 * back to front on a fresh canvas, so the order of the Shape calls decides what covers what. The
 * hand's fingertip is also given as a fixed point, which has to be kept in step with the outline
 * by hand.
 */
#include "tools/art/TutorialArt.h"

namespace art {

namespace {

Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

const Color kInk = Rgb(38, 28, 46);

// The hand's outline as one distance: the index finger, the fist with its knuckles, the
// thumb, and the cuff below.
float HandShape(Vec2 p) {
    // The top of this stroke is its upper end less its radius, 30 - 17 = 13, which is the y that
    // HandFingertip returns.
    const float finger = Segment(p, {62, 30}, {62, 104}, 17);
    const float fist = RoundBox(p, {92, 138}, {46, 40}, 24);
    const float knuckles =
        std::min({Circle(p, {94, 104}, 17), Circle(p, {120, 110}, 16), Circle(p, {138, 124}, 14)});
    const float thumb = Segment(p, {50, 156}, {34, 124}, 15);
    return Union(Union(finger, fist), Union(knuckles, thumb));
}

float CuffShape(Vec2 p) {
    // Spans y 172 to 200, so its top lies over the last 6 pixels of the fist, which ends at 178,
    // and no gap shows at the wrist.
    return RoundBox(p, {96, 186}, {42, 14}, 7);
}

}  // namespace

Canvas PaintPointingHand() {
    Canvas c(kHandWidth, kHandHeight);
    auto glove = [](Vec2 p) { return Union(HandShape(p), CuffShape(p)); };
    // A soft shadow, then the ink rim, then the glove lit from the top left.
    c.Shape(
        [&](Vec2 p) {
            // Sampling at p minus an offset moves the drawn shape by plus that offset, here 5
            // right and 6 down.
            return glove(p - Vec2{5, 6}) - 2;
        },
        [](Vec2) {
            return Color{0, 0, 0, 0.3f};
        },
        5);
    c.Shape([&](Vec2 p) { return glove(p) - 5; }, [](Vec2) { return kInk; });
    c.Shape(HandShape, [](Vec2 p) {
        // Clamped because the raw sum can leave the range: the fist's right edge at (138, 138)
        // gives about 0.82 + 0.29 = 1.11, which becomes 1, the full shade colour.
        const float t = std::clamp((p.x - 40) / 120 + (p.y - 20) / 400, 0.0f, 1.0f);
        return Mix(Rgb(255, 255, 255), Rgb(206, 210, 226), t);
    });
    c.Shape(CuffShape,
            [](Vec2 p) { return Shade(Rgb(58, 132, 230), 1.1f - 0.3f * ((p.y - 172) / 28)); });
    // The creases between the curled fingers and along the thumb.
    for (const auto& [a, b] :
         {std::pair{Vec2{104, 118}, Vec2{108, 132}}, std::pair{Vec2{128, 124}, Vec2{130, 136}},
          std::pair{Vec2{80, 120}, Vec2{82, 134}}, std::pair{Vec2{46, 140}, Vec2{62, 150}}})
        c.Shape([&](Vec2 p) { return Segment(p, a, b, 2.2f); }, [](Vec2) { return kInk; });
    // The nail and a highlight on the fingertip.
    c.Shape(
        [](Vec2 p) {
            return RoundBox(p, {62, 26}, {9, 9}, 8);
        },
        [](Vec2) { return Rgb(232, 232, 244); });
    c.Shape(
        [](Vec2 p) {
            return Segment(p, {56, 44}, {56, 84}, 3.5f);
        },
        [](Vec2) {
            return Color{1, 1, 1, 0.9f};
        },
        2);
    return c;
}

Vec2 HandFingertip() {
    return {62, 13};
}

Canvas PaintArrowHead() {
    constexpr int n = 128;
    Canvas c(n, n);
    const std::vector<Vec2> head{{114, 64}, {30, 14}, {46, 64}, {30, 114}};
    // Both passes use one polygon, grown by 8 for the ink and by 2 for the fill, which leaves a
    // rim of 6 pixels.
    c.Shape([&](Vec2 p) { return Polygon(p, head) - 8; }, [](Vec2) { return kInk; });
    c.Shape([&](Vec2 p) { return Polygon(p, head) - 2; },
            [](Vec2 p) { return Shade(Rgb(255, 214, 64), 1.15f - 0.35f * (p.y / 128)); });
    return c;
}

Canvas PaintCorrectMark() {
    constexpr int n = 256;
    Canvas c(n, n);
    const Vec2 center{128, 128};
    c.Shape(
        [&](Vec2 p) {
            return Circle(p - Vec2{0, 6}, center, 112);
        },
        [](Vec2) {
            return Color{0, 0, 0, 0.3f};
        },
        6);
    c.Shape([&](Vec2 p) { return Circle(p, center, 116); },
            [](Vec2) { return Rgb(255, 255, 255); });
    // Radius 104 on the white disc of 116 leaves a white ring 12 pixels wide.
    c.Shape([&](Vec2 p) { return Circle(p, center, 104); },
            [&](Vec2 p) { return Shade(Rgb(40, 190, 90), 1.15f - 0.3f * (p.y / n)); });
    auto check = [](Vec2 p) {
        return Union(Segment(p, {72, 132}, {112, 172}, 17), Segment(p, {112, 172}, {186, 88}, 17));
    };
    c.Shape(
        [&](Vec2 p) {
            return check(p - Vec2{0, 5});
        },
        [](Vec2) { return Rgb(18, 100, 46, 0.8f); });
    c.Shape(check, [](Vec2) { return Rgb(255, 255, 255); });
    return c;
}

Canvas PaintWarningSign() {
    constexpr int n = 256;
    Canvas c(n, n);
    const std::vector<Vec2> sign{{128, 30}, {236, 222}, {20, 222}};
    // The growth uses up the margin too: with the rim's further 6, the lower left corner at x 20
    // reaches 20 - 14 - 6 = 0, the canvas edge, so a larger sign needs a larger canvas.
    auto triangle = [&](Vec2 p) { return Polygon(p, sign) - 14; };  // rounded corners
    c.Shape(
        [&](Vec2 p) {
            return triangle(p - Vec2{0, 6});
        },
        [](Vec2) {
            return Color{0, 0, 0, 0.35f};
        },
        6);
    c.Shape([&](Vec2 p) { return triangle(p) - 6; }, [](Vec2) { return kInk; });
    c.Shape(triangle, [](Vec2 p) { return Shade(Rgb(255, 196, 36), 1.15f - 0.3f * (p.y / n)); });
    c.Shape(
        [](Vec2 p) {
            return Segment(p, {128, 90}, {128, 160}, 14);
        },
        [](Vec2) { return kInk; });
    c.Shape([](Vec2 p) { return Circle(p, {128, 196}, 15); }, [](Vec2) { return kInk; });
    return c;
}

}  // namespace art
