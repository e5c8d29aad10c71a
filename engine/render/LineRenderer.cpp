/*
 * Turns a list of points into triangles in pixel space. Draw goes over a scratch array twice:
 * first it projects the points and measures the line on screen, then it turns the running length
 * into a fraction that picks width and colour. Only after that are quads and corner triangles
 * emitted, so a line with a point that cannot be projected adds nothing to the draw list.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/GameObject.h"

namespace engine {

// An index past the end is ignored; the list does not grow here.
void LineRenderer::SetPosition(std::size_t index, Vec3 point) {
    if (index < points_.size())
        points_[index] = point;
}

void LineRenderer::SetPositionCount(int count) {
    const std::size_t n = static_cast<std::size_t>(std::max(0, count));
    // The conditional yields a copy of the last point, so the fill value survives a reallocation.
    points_.resize(n, points_.empty() ? Vec3{} : points_.back());
}

void LineRenderer::Draw(DrawContext& context) {
    const std::size_t n = points_.size();
    if (n < 2)
        return;
    const ViewProjection& view = context.view;
    const Surface surface = ResolveSurface();
    const Transform& t = transform();

    // Length along the line, for widths and colours.
    projected_.resize(n + (loop_ ? 1 : 0));
    float total = 0;
    for (std::size_t i = 0; i < projected_.size(); ++i) {
        // A loop has one entry more, which wraps to point 0: with 4 points, entry 4 closes the
        // line.
        const Vec3 local = points_[i % n];
        const Vec3 world = worldSpace_ ? local : t.TransformPoint(local);
        Vec3 cam = view.WorldToCamera(world);
        if (!view.ToPixel(cam, projected_[i].pixel))
            return;  // behind a perspective camera
        if (i > 0)
            total += Vec2::Distance(projected_[i].pixel, projected_[i - 1].pixel);
        // Both fields hold raw values until the next loop: the length so far in pixels, and the
        // pixels per unit at this point's depth.
        projected_[i].along = total;
        projected_[i].halfWidth = view.PixelsPerUnit(cam.z);
    }
    const Color startTint = Multiply(startColor_, surface.tint);
    const Color endTint = Multiply(endColor_, surface.tint);
    for (Projected& p : projected_) {
        // When every point lands on one pixel the total is 0, and the start values are used
        // instead of dividing by it.
        const float f = total > 0 ? p.along / total : 0.0f;
        p.along = f;
        // A width of 0.1 at 100 pixels per unit gives 5 pixels to each side.
        p.halfWidth *= LerpUnclamped(startWidth_, endWidth_, f) * 0.5f;
        p.color = ToRgba8(Color::Lerp(startTint, endTint, f));
    }

    // One state covers the whole line, so the lower alpha of the two ends goes into the choice of
    // blend.
    context.list.SetState(surface.texture,
                          EffectiveBlend(surface.blend, std::min(startTint.a, endTint.a)));
    DrawList& list = context.list;
    // The direction turned by a quarter: (1, 0) gives (0, 1). Reads entry i + 1, so i must stay
    // below the last entry.
    auto normalOf = [&](std::size_t i) {
        const Vec2 d = (projected_[i + 1].pixel - projected_[i].pixel).Normalized();
        return Vec2{-d.y, d.x};
    };
    for (std::size_t i = 0; i + 1 < projected_.size(); ++i) {
        const Projected& a = projected_[i];
        const Projected& b = projected_[i + 1];
        const Vec2 nrm = normalOf(i);
        const int first = list.AddVertex(a.pixel.x + nrm.x * a.halfWidth,
                                         a.pixel.y + nrm.y * a.halfWidth, a.color, a.along, 0);
        list.AddVertex(b.pixel.x + nrm.x * b.halfWidth, b.pixel.y + nrm.y * b.halfWidth, b.color,
                       b.along, 0);
        list.AddVertex(b.pixel.x - nrm.x * b.halfWidth, b.pixel.y - nrm.y * b.halfWidth, b.color,
                       b.along, 1);
        list.AddVertex(a.pixel.x - nrm.x * a.halfWidth, a.pixel.y - nrm.y * a.halfWidth, a.color,
                       a.along, 1);
        // The corners were added in order around the quad, and both triangles share the diagonal
        // from `first` to `first + 2`.
        list.AddTriangle(first, first + 1, first + 2);
        list.AddTriangle(first, first + 2, first + 3);
        // Bevel the corner to the next segment.
        if (i + 2 < projected_.size()) {
            // The turn may go either way, so both sides get a triangle: one fills the outer gap,
            // the other lies over the quads.
            const Vec2 next = normalOf(i + 1);
            const int c = list.AddVertex(b.pixel.x, b.pixel.y, b.color, b.along, 0.5f);
            const int p0 = list.AddVertex(b.pixel.x + nrm.x * b.halfWidth,
                                          b.pixel.y + nrm.y * b.halfWidth, b.color, b.along, 0);
            const int p1 = list.AddVertex(b.pixel.x + next.x * b.halfWidth,
                                          b.pixel.y + next.y * b.halfWidth, b.color, b.along, 0);
            const int m0 = list.AddVertex(b.pixel.x - nrm.x * b.halfWidth,
                                          b.pixel.y - nrm.y * b.halfWidth, b.color, b.along, 1);
            const int m1 = list.AddVertex(b.pixel.x - next.x * b.halfWidth,
                                          b.pixel.y - next.y * b.halfWidth, b.color, b.along, 1);
            list.AddTriangle(c, p0, p1);
            list.AddTriangle(c, m0, m1);
        }
    }
}

}  // namespace engine
