/*
 * Paints the square icon from back to front: the shaft, two rows of blocks with one left out, then
 * the ball above that hole. The block positions and the ball's x derive from the same left, cell
 * and gap values, so the ball stays over the hole if those change.
 */
#include "tools/art/IconArt.h"

#include <algorithm>

namespace art {

Canvas PaintAppIcon(std::span<const Color> blockColors) {
    constexpr float n = kIconSize;
    Canvas c(kIconSize, kIconSize);
    const Vec2 center{n / 2, n / 2};
    // The shaft: a rounded tile, darker towards the bottom.
    c.Shape(
        [&](Vec2 p) {
            return RoundBox(p, center, {n / 2 - 6, n / 2 - 6}, 44);
        },
        [&](Vec2 p) {
            return Mix(Color{0.20f, 0.27f, 0.42f, 1}, Color{0.07f, 0.08f, 0.15f, 1}, p.y / n);
        });
    // Two rows of blocks, one of them broken open under the ball.
    constexpr float cell = 52;
    constexpr float gap = 6;
    // Centres four cells and three gaps: 128 - 104 - 9 = 15, so the row runs from 15 to 241.
    const float left = center.x - 2 * cell - 1.5f * gap;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            if (row == 0 && col == 1)
                continue;
            // The modulo lets a short list repeat, but an empty one would divide by zero. The
            // skipped hole still uses up its index.
            const Color color =
                blockColors[static_cast<std::size_t>(row * 4 + col) % blockColors.size()];
            const Vec2 at{left + col * (cell + gap) + cell / 2,
                          124 + row * (cell + gap) + cell / 2};
            c.ShapeNear(
                at, cell,
                [&](Vec2 p) {
                    return RoundBox(p, at, {cell / 2, cell / 2}, 9);
                },
                [&](Vec2 p) {
                    return Mix(Shade(color, 1.25f), Shade(color, 0.8f), (p.y - at.y) / cell + 0.5f);
                });
        }
    // The ball, about to drop into the hole: lit from the top left.
    const Vec2 ball{left + cell + gap + cell / 2, 78};
    // The ball's centre is x = 15 + 52 + 6 + 26 = 99, and its bottom is at 78 + 30 = 108, 16
    // pixels above the blocks.
    constexpr float r = 30;
    c.ShapeNear(
        ball, r, [&](Vec2 p) { return Circle(p, ball, r); },
        [](Vec2) {
            return Color{0.16f, 0.18f, 0.26f, 1};
        });
    c.ShapeNear(
        ball, r, [&](Vec2 p) { return Circle(p, ball, r - 2.5f); },
        [&](Vec2 p) {
            const Vec2 light{ball.x - 10, ball.y - 11};
            const float f = std::clamp((p - light).Magnitude() / (r * 1.55f), 0.0f, 1.0f);
            return Mix(Color{1, 1, 1, 1}, Color{0.62f, 0.68f, 0.8f, 1}, f * f);
        });
    return c;
}

}  // namespace art
