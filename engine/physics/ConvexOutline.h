#pragma once
// The planar outline of a collider: the convex hull of its points in the play plane,
// and that hull cut into pieces small enough for the physics library's polygons.
// Pure functions, shared by the colliders and their tests.

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Points closer than this count as one (the physics library would merge them anyway,
// and would refuse a polygon that lost its corners that way).
inline constexpr float kOutlineWeldDistance = 0.005f;
// Outlines with less area than this have no shape (a line, a point).
inline constexpr float kOutlineMinArea = kOutlineWeldDistance * kOutlineWeldDistance;

// The convex hull, counter-clockwise, without repeated or collinear points. Points
// within kOutlineWeldDistance of each other are merged. Fewer than three points come
// back when the input has no area (empty, one point, all in a line).
std::vector<Vec2> ConvexHull(std::span<const Vec2> points);
// The same into `hull`, with working memory kept by the caller, so that rebuilding a
// shape again and again allocates nothing once the buffers have grown.
struct HullBuffers {
    std::vector<Vec2> sorted;
    std::vector<Vec2> distinct;
};
void ConvexHull(std::span<const Vec2> points, std::vector<Vec2>& hull, HullBuffers& buffers);

// Twice the signed area of a polygon (positive when counter-clockwise).
float TwiceSignedArea(std::span<const Vec2> polygon);

// Cuts a convex counter-clockwise polygon into convex pieces of at most maxVertices
// corners that share edges (a fan around the first corner). Pieces without area are
// left out. maxVertices must be 3 or more.
std::vector<std::vector<Vec2>> SplitConvex(const std::vector<Vec2>& hull, int maxVertices);

// The same pieces handed one by one to visit(std::span<const Vec2>), in a buffer of
// kMaxPiece corners on the stack: cutting allocates nothing. maxVertices must be 3 to
// kMaxPiece.
inline constexpr int kMaxPiece = 16;
template <class Visit>
void ForEachConvexPiece(std::span<const Vec2> hull, int maxVertices, Visit&& visit);

// Why points make no outline, for the log: "fewer than three distinct points", "all
// points lie in a line", ... Empty when they do make one.
std::string WhyNoOutline(std::span<const Vec2> points);

template <class Visit>
void ForEachConvexPiece(std::span<const Vec2> hull, int maxVertices, Visit&& visit) {
    if (hull.size() < 3 || maxVertices < 3 || maxVertices > kMaxPiece)
        return;
    const auto max = static_cast<std::size_t>(maxVertices);
    if (hull.size() <= max) {
        visit(hull);
        return;
    }
    Vec2 piece[kMaxPiece];
    for (std::size_t start = 1; start + 1 < hull.size();) {
        const std::size_t end = std::min(start + max - 2, hull.size() - 1);
        std::size_t count = 0;
        piece[count++] = hull[0];
        for (std::size_t i = start; i <= end; ++i)
            piece[count++] = hull[i];
        const std::span<const Vec2> corners(piece, count);
        if (TwiceSignedArea(corners) >= 2 * kOutlineMinArea)
            visit(corners);
        start = end;
    }
}

}  // namespace engine
