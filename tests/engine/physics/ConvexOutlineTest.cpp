/*
 * Checks how point sets become convex outlines: ConvexHull reduces points to counter-clockwise
 * corners, WhyNoOutline gives the reason when they form no outline, and SplitConvex cuts a large
 * hull into pieces with a corner limit. One table runs the first two on the same points, so their
 * verdicts must agree. The last test takes its hulls from points on a circle and checks the pieces
 * by count, size, convexity and summed area.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/physics/ConvexOutline.h"

namespace engine {
namespace {

struct HullCase {
    const char* name;
    std::vector<Vec2> points;
    std::size_t corners;  // fewer than 3: no outline
    float area;
};

TEST(ConvexOutlineTest, HullsKeepOnlyTheOuterCornersOfAnArea) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The weld row also fixes which point survives: keeping (1.002, 0) instead of (1, 0) would
    // give an area of 0.501, outside the 1e-5 tolerance.
    const HullCase cases[] = {
        {"square with inner and repeated points",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}, {1, 1}, {0, 0}},
         4,
         1},
        {"corners on the edges are dropped",
         {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}},
         4,
         4},
        {"points closer than the weld count once",
         {{0, 0}, {0.001f, 0.001f}, {1, 0}, {1.002f, 0}, {0, 1}},
         3,
         0.5f},
        {"all in a line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 2, 0},
        {"two distinct points", {{0, 0}, {0, 0}, {1, 0}}, 2, 0},
        {"a speck below the least area", {{0, 0}, {0.02f, 0}, {0.01f, 0.0024f}}, 2, 0},
        {"a point that is not a number", {{0, 0}, {1, 0}, {nan, 1}}, 0, 0},
        {"nothing", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec2> hull = ConvexHull(c.points);
        EXPECT_EQ(hull.size(), c.corners);
        if (hull.size() >= 3) {
            EXPECT_NEAR(TwiceSignedArea(hull) / 2, c.area, 1e-5f);  // counter-clockwise
        }
        EXPECT_EQ(WhyNoOutline(c.points).empty(), c.corners >= 3);
    }
}

TEST(ConvexOutlineTest, WhyNoOutlineNamesTheFault) {
    EXPECT_EQ(WhyNoOutline(std::vector<Vec2>{{0, 0}, {1, 1}}), "fewer than three distinct points");
    EXPECT_EQ(WhyNoOutline(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}), "all points lie in a line");
    // These points lie more than 0.01 apart, so they stay distinct, yet enclose only 0.02 * 0.0024
    // / 2 = 0.000024.
    EXPECT_EQ(WhyNoOutline(std::vector<Vec2>{{0, 0}, {0.02f, 0}, {0.01f, 0.0024f}}),
              "the points enclose almost no area");
    EXPECT_EQ(WhyNoOutline(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}), "");
}

TEST(ConvexOutlineTest, LargeHullsAreCutIntoSmallPiecesThatCoverThem) {
    for (int corners : {3, 8, 9, 12, 16, 40}) {
        SCOPED_TRACE(corners);
        std::vector<Vec2> circle;
        for (int i = 0; i < corners; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
            circle.push_back({std::cos(a), std::sin(a)});
        }
        std::vector<Vec2> hull = ConvexHull(circle);
        ASSERT_EQ(hull.size(), static_cast<std::size_t>(corners));
        auto pieces = SplitConvex(hull, 8);
        // A piece of 8 corners covers 6 of the hull's n - 2 triangles, so the count is (n - 2) / 6
        // rounded up: 9 corners give 12 / 6 = 2 pieces, 40 give 43 / 6 = 7.
        EXPECT_EQ(pieces.size(),
                  corners <= 8 ? 1u : static_cast<std::size_t>((corners - 2 + 5) / 6));
        float area = 0;
        for (const auto& piece : pieces) {
            EXPECT_GE(piece.size(), 3u);
            EXPECT_LE(piece.size(), 8u);
            EXPECT_EQ(ConvexHull(piece).size(), piece.size()) << "every piece is convex";
            area += TwiceSignedArea(piece);
        }
        // Both sides are twice the area; a gap or an overlap between pieces would make them
        // differ.
        EXPECT_NEAR(area, TwiceSignedArea(hull), 1e-4f);
    }
}

}  // namespace
}  // namespace engine
