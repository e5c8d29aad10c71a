/*
 * Checks that a mesh keeps its arrays consistent: changes update the bounds and version, arrays
 * that do not fit are refused with the old data kept, and a new vertex count discards what
 * depended on the old one.
 */
#include "engine/mesh/Mesh.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

// A rectangle 2 wide and 1 high, cut along the diagonal from 0 to 2. Vertices go in first because
// triangle indices are checked against them.
Mesh Quad() {
    Mesh mesh("quad");
    const Vec3 vertices[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    return mesh;
}

TEST(MeshTest, BoundsAndVersionFollowEveryChange) {
    Mesh mesh = Quad();
    // Bounds hold the centre and the half sizes: x from 0 to 2 gives 1 and 1.
    EXPECT_EQ(mesh.GetBounds(), (Bounds{{1, 0.5f, 0}, {1, 0.5f, 0}}));
    auto before = mesh.Version();
    const Vec2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.SetUv(uv);
    EXPECT_GT(mesh.Version(), before) << "a renderer must notice rewritten texture coordinates";
    mesh.Clear();
    EXPECT_EQ(mesh.GetBounds(), Bounds{});
}

TEST(MeshTest, ArraysThatDoNotFitAreRefusedAndNameTheMesh) {
    Mesh mesh = Quad();
    const Vec2 shortUv[] = {{0, 0}, {1, 0}};
    EXPECT_THROW(mesh.SetUv(shortUv), std::invalid_argument);
    // With four vertices the last valid index is 3.
    const int outside[] = {0, 1, 4};
    try {
        mesh.SetTriangles(outside);
        FAIL() << "an index past the vertices was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("quad"), std::string::npos);
    }
    // Two indices are in range but do not make a whole triangle.
    const int ragged[] = {0, 1};
    EXPECT_THROW(mesh.SetTriangles(ragged), std::invalid_argument);
    EXPECT_EQ(mesh.Triangles().size(), 6u) << "a refused change keeps the old triangles";
}

TEST(MeshTest, NewVertexCountDropsWhatNoLongerFits) {
    Mesh mesh = Quad();
    mesh.RecalculateNormals();
    EXPECT_FLOAT_EQ(mesh.Normals()[0].z, 1);
    // Index 3 of the old triangles would now point past the end.
    const Vec3 three[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(three);
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_TRUE(mesh.Normals().empty());
}

}  // namespace
}  // namespace engine
