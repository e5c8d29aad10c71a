/*
 * Turns loose points into a convex outline, cuts outlines into smaller pieces and explains why
 * points give none. ConvexHull turns away non-finite input, sorts and welds the points, builds the
 * hull, then drops weak corners and shapes with too little area. A result of fewer than three
 * corners stands for no shape, and WhyNoOutline relies on that when it looks for the reason.
 */
#include "engine/physics/ConvexOutline.h"

#include <algorithm>

namespace engine {

namespace {

// Positive when o, a, b turn left, zero when they lie in a line: (0, 0), (1, 0), (0, 1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Close(Vec2 a, Vec2 b) {
    return (a - b).SqrMagnitude() < kOutlineWeldDistance * kOutlineWeldDistance;
}

// Sorted by x then y, with near-duplicates merged into the first of them.
void SortedDistinct(std::span<const Vec2> points, std::vector<Vec2>& sorted,
                    std::vector<Vec2>& distinct) {
    sorted.assign(points.begin(), points.end());
    std::sort(sorted.begin(), sorted.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    distinct.clear();
    // Each point is compared with kept points only, so a chain does not collapse into one. With x
    // at 0, 0.004 and 0.008 on one line, the second merges into the first and the third stays.
    for (Vec2 p : sorted) {
        // Only points less than the weld distance to the left can be close.
        bool merged = false;
        for (auto q = distinct.rbegin(); q != distinct.rend() && !merged; ++q) {
            if (p.x - q->x >= kOutlineWeldDistance)
                break;
            merged = Close(p, *q);
        }
        if (!merged)
            distinct.push_back(p);
    }
}

// Drops corners that ended up within the weld distance of their neighbour, or that
// lie on the line through their neighbours, until none is left.
void DropDegenerateCorners(std::vector<Vec2>& hull) {
    bool changed = true;
    while (changed && hull.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < hull.size() && hull.size() >= 3; ++i) {
            Vec2 prev = hull[(i + hull.size() - 1) % hull.size()];
            Vec2 next = hull[(i + 1) % hull.size()];
            if (Close(prev, hull[i]) || Cross(prev, hull[i], next) <= 0) {
                // The next corner slides into slot i and is passed over by ++i, which is why
                // another full pass follows each removal.
                hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
}

bool AllFinite(std::span<const Vec2> points) {
    return std::all_of(points.begin(), points.end(),
                       [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace

std::vector<Vec2> ConvexHull(std::span<const Vec2> points) {
    std::vector<Vec2> hull;
    HullBuffers buffers;
    ConvexHull(points, hull, buffers);
    return hull;
}

void ConvexHull(std::span<const Vec2> points, std::vector<Vec2>& hull, HullBuffers& buffers) {
    hull.clear();
    // Must come before the sort, since NaN would break the ordering that std::sort needs.
    if (!AllFinite(points))
        return;
    std::vector<Vec2>& p = buffers.distinct;
    SortedDistinct(points, buffers.sorted, p);
    if (p.size() < 3) {
        hull.assign(p.begin(), p.end());
        return;
    }
    // Andrew's monotone chain: lower hull, then upper hull.
    hull.resize(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Popping at zero as well as below it removes corners in the middle of a straight edge.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    // The last point already ends the lower hull, so the way back starts one before it. The bound
    // `lower` keeps this loop from popping corners of the lower hull.
    for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    // The upper hull ends on the starting point again, so that last entry is dropped.
    hull.resize(k - 1);
    DropDegenerateCorners(hull);
    // Both sides are doubled areas. Cutting to two corners makes a sliver look like any other
    // input without a shape.
    if (hull.size() >= 3 && TwiceSignedArea(hull) < 2 * kOutlineMinArea)
        hull.resize(2);
}

// Shoelace sum, with the last corner joined to the first. A counter-clockwise unit square gives 2.
float TwiceSignedArea(std::span<const Vec2> polygon) {
    float sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        Vec2 a = polygon[i];
        Vec2 b = polygon[(i + 1) % polygon.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<std::vector<Vec2>> SplitConvex(const std::vector<Vec2>& hull, int maxVertices) {
    std::vector<std::vector<Vec2>> pieces;
    // The limit is clamped because ForEachConvexPiece visits nothing above kMaxPiece. Six corners
    // with a limit of 4 give the pieces 0, 1, 2, 3 and 0, 3, 4, 5.
    ForEachConvexPiece(hull, std::min(maxVertices, kMaxPiece), [&](std::span<const Vec2> piece) {
        pieces.emplace_back(piece.begin(), piece.end());
    });
    return pieces;
}

std::string WhyNoOutline(std::span<const Vec2> points) {
    if (!AllFinite(points))
        return "a point is not finite";
    std::vector<Vec2> sorted;
    std::vector<Vec2> distinct;
    SortedDistinct(points, sorted, distinct);
    if (distinct.size() < 3)
        return "fewer than three distinct points";
    if (ConvexHull(points).size() >= 3)
        return "";
    // The test is for exactly zero, so points that are off the line by rounding get the area
    // message instead.
    bool inLine = std::all_of(distinct.begin(), distinct.end(),
                              [&](Vec2 p) { return Cross(distinct[0], distinct[1], p) == 0; });
    return inLine ? "all points lie in a line" : "the points enclose almost no area";
}

}  // namespace engine
