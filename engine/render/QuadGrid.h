#pragma once
// Quads in a grid, the shared shape of sprites, nine-slice panels, texts and particles:
// column edges xs and row edges ys in some 2D frame (y up), with texture coordinates us
// and vs at those edges (v down, as the draw list takes them). Each corner goes through
// `toPixel` and is snapped to a whole pixel, so neighbouring cells meet without seams.

#include <span>

#include "engine/render/DrawContext.h"

namespace engine {

template <class ToPixel>
void EmitQuadGrid(DrawList& list, std::span<const float> xs, std::span<const float> ys,
                  std::span<const float> us, std::span<const float> vs, Rgba8 color,
                  ToPixel&& toPixel) {
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        if (ys[row] == ys[row + 1])
            continue;
        for (std::size_t col = 0; col + 1 < xs.size(); ++col) {
            if (xs[col] == xs[col + 1])
                continue;
            const Vec2 tl = toPixel(Vec2{xs[col], ys[row + 1]});
            const Vec2 tr = toPixel(Vec2{xs[col + 1], ys[row + 1]});
            const Vec2 br = toPixel(Vec2{xs[col + 1], ys[row]});
            const Vec2 bl = toPixel(Vec2{xs[col], ys[row]});
            const RenderVertex quad[4] = {
                {SnapToPixel(tl.x), SnapToPixel(tl.y), color, us[col], vs[row + 1]},
                {SnapToPixel(tr.x), SnapToPixel(tr.y), color, us[col + 1], vs[row + 1]},
                {SnapToPixel(br.x), SnapToPixel(br.y), color, us[col + 1], vs[row]},
                {SnapToPixel(bl.x), SnapToPixel(bl.y), color, us[col], vs[row]},
            };
            list.AddQuad(quad);
        }
    }
}

// One quad over [x0, x1] x [y0, y1] showing the texture rectangle [u0, u1] x [v0, v1]
// (v down: v0 at the top edge y1).
template <class ToPixel>
void EmitQuad(DrawList& list, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, Rgba8 color, ToPixel&& toPixel) {
    const float xs[] = {x0, x1};
    const float ys[] = {y0, y1};
    const float us[] = {u0, u1};
    const float vs[] = {v1, v0};
    EmitQuadGrid(list, xs, ys, us, vs, color, toPixel);
}

// The middle cell of a sliced sprite, in the frame's units.
struct SpriteMiddle {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A sprite over the rectangle [x0, x1] x [y0, y1]. Sliced sprites keep their borders
// at `borderUnitsPerPixel` frame units per sprite pixel; with `skipMiddle` their middle
// cell is left out (for the caller to fill). Flips mirror the texture. Returns where
// the middle cell is.
template <class ToPixel>
SpriteMiddle EmitSprite(DrawList& list, const Sprite& sprite, float x0, float y0, float x1,
                        float y1, bool sliced, float borderUnitsPerPixel, bool flipX, bool flipY,
                        Rgba8 color, ToPixel&& toPixel, bool skipMiddle = false) {
    const float tw = static_cast<float>(std::max(1, sprite.texture->Width()));
    const float th = static_cast<float>(std::max(1, sprite.texture->Height()));
    const Rect& r = sprite.rect;
    // Texture coordinates with v down: the rect's top edge is at th - YMax.
    float u[4] = {r.x / tw, 0, 0, r.XMax() / tw};
    float vTop = (th - r.YMax()) / th;
    float vBottom = (th - r.y) / th;
    float v[4] = {vBottom, 0, 0, vTop};  // by rows from the bottom up
    float xs[4] = {x0, 0, 0, x1};
    float ys[4] = {y0, 0, 0, y1};
    const SpriteBorder& b = sprite.border;
    if (sliced && b.Any()) {
        // Borders keep their size unless the quad is too small for both.
        const float width = x1 - x0, height = y1 - y0;
        // One scale for both axes keeps round corners round when they must shrink.
        float k = borderUnitsPerPixel;
        if (b.left + b.right > 0)
            k = std::min(k, std::fabs(width) / (b.left + b.right));
        if (b.bottom + b.top > 0)
            k = std::min(k, std::fabs(height) / (b.bottom + b.top));
        const float sx = k, sy = k;
        xs[1] = x0 + b.left * sx;
        xs[2] = x1 - b.right * sx;
        ys[1] = y0 + b.bottom * sy;
        ys[2] = y1 - b.top * sy;
        u[1] = (r.x + b.left) / tw;
        u[2] = (r.XMax() - b.right) / tw;
        v[1] = (th - r.y - b.bottom) / th;
        v[2] = (th - r.YMax() + b.top) / th;
    } else {
        xs[1] = xs[2] = x0;
        ys[1] = ys[2] = y0;
        u[1] = u[2] = u[0];
        v[1] = v[2] = v[0];
    }
    // Mirroring every edge within the rect flips both plain and sliced sprites.
    const float uMirror = (r.x + r.XMax()) / tw;
    const float vMirror = vTop + vBottom;
    for (int i = 0; i < 4; ++i) {
        if (flipX)
            u[i] = uMirror - u[i];
        if (flipY)
            v[i] = vMirror - v[i];
    }
    if (!skipMiddle || !sliced || !b.Any()) {
        EmitQuadGrid(list, xs, ys, u, v, color, toPixel);
        return {xs[1], ys[1], xs[2], ys[2]};
    }
    // Eight cells around the middle: the rows below and above it whole, then the sides.
    EmitQuadGrid(list, std::span<const float>(xs, 4), std::span<const float>(ys, 2),
                 std::span<const float>(u, 4), std::span<const float>(v, 2), color, toPixel);
    EmitQuadGrid(list, std::span<const float>(xs, 4), std::span<const float>(ys + 2, 2),
                 std::span<const float>(u, 4), std::span<const float>(v + 2, 2), color, toPixel);
    const float sideXs[] = {xs[0], xs[1]};
    const float sideUs[] = {u[0], u[1]};
    const float rightXs[] = {xs[2], xs[3]};
    const float rightUs[] = {u[2], u[3]};
    EmitQuadGrid(list, sideXs, std::span<const float>(ys + 1, 2), sideUs,
                 std::span<const float>(v + 1, 2), color, toPixel);
    EmitQuadGrid(list, rightXs, std::span<const float>(ys + 1, 2), rightUs,
                 std::span<const float>(v + 1, 2), color, toPixel);
    return {xs[1], ys[1], xs[2], ys[2]};
}

}  // namespace engine
