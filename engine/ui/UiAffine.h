#pragma once
// A 2D affine map (rotation, scale and translation) from one UI space to another:
// an element's own space to its canvas, a canvas to the screen. A point p maps to
//   (a p.x + c p.y + tx,  b p.x + d p.y + ty).

#include <cmath>
#include <optional>

#include "engine/core/Geometry.h"

namespace engine {

struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static UiAffine Translation(Vec2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    static UiAffine Scale(Vec2 scale) { return {scale.x, 0, 0, scale.y, 0, 0}; }
    // Scales first, then turns counter-clockwise by the angle, then moves to offset.
    static UiAffine Pose(Vec2 offset, float degrees, Vec2 scale) {
        const float cs = std::cos(degrees * kDeg2Rad);
        const float sn = std::sin(degrees * kDeg2Rad);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, offset.x, offset.y};
    }

    Vec2 Point(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 Vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // This map after `inner`: (outer * inner)(p) = outer(inner(p)).
    UiAffine operator*(const UiAffine& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    // None when the map flattens space (a zero scale).
    std::optional<UiAffine> Inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f)
            return std::nullopt;
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return UiAffine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // The axis-aligned rectangle that holds the mapped corners of r.
    Rect Bounds(const Rect& r) const {
        const Vec2 corners[] = {Point({r.x, r.y}), Point({r.XMax(), r.y}), Point({r.x, r.YMax()}),
                                Point({r.XMax(), r.YMax()})};
        Vec2 lo = corners[0], hi = corners[0];
        for (const Vec2& p : corners) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

}  // namespace engine
