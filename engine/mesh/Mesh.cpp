/*
 * Stores mesh arrays and keeps them consistent with each other. Positions come first, because the
 * other setters check their lengths or indices against the current vertex count. Each setter
 * checks before it assigns, so a refused call leaves both the data and the version as they were.
 */
#include "engine/mesh/Mesh.h"

#include <stdexcept>

namespace engine {

// An empty array passes, which is how a caller removes an optional one.
void Mesh::CheckPerVertex(std::size_t count, const char* what) const {
    if (count != 0 && count != vertices_.size())
        throw std::invalid_argument("Mesh \"" + name_ + "\": " + what + " has " +
                                    std::to_string(count) + " entries for " +
                                    std::to_string(vertices_.size()) + " vertices");
}

void Mesh::SetVertices(std::span<const Vec3> vertices) {
    // With an equal count everything else is kept, so a deforming mesh need only send positions.
    // Its normals then still describe the old shape until they are set or recalculated.
    if (vertices.size() != vertices_.size()) {
        uv_.clear();
        colors_.clear();
        normals_.clear();
        triangles_.clear();
    }
    vertices_.assign(vertices.begin(), vertices.end());
    RecalculateBounds();
    ++version_;
}

void Mesh::SetUv(std::span<const Vec2> uv) {
    CheckPerVertex(uv.size(), "uv");
    uv_.assign(uv.begin(), uv.end());
    ++version_;
}

void Mesh::SetColors(std::span<const Color> colors) {
    CheckPerVertex(colors.size(), "colors");
    colors_.assign(colors.begin(), colors.end());
    ++version_;
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
    CheckPerVertex(normals.size(), "normals");
    normals_.assign(normals.begin(), normals.end());
    ++version_;
}

void Mesh::SetTriangles(std::span<const int> triangles) {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("Mesh \"" + name_ + "\": triangles has " +
                                    std::to_string(triangles.size()) +
                                    " indices, not a multiple of 3");
    // All indices are checked before the old triangles are replaced, so one bad index changes
    // nothing.
    for (int index : triangles)
        if (index < 0 || index >= VertexCount())
            throw std::invalid_argument("Mesh \"" + name_ + "\": triangle index " +
                                        std::to_string(index) + " is outside its " +
                                        std::to_string(VertexCount()) + " vertices");
    triangles_.assign(triangles.begin(), triangles.end());
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    normals_.clear();
    triangles_.clear();
    bounds_ = {};
    // The version moves on rather than returning to 0, so a user comparing it with a remembered
    // value notices the clearing.
    ++version_;
}

void Mesh::RecalculateNormals() {
    // In place: a mesh rebuilt every frame (the camera's collision fan) keeps its buffer.
    std::vector<Vec3>& normals = normals_;
    normals.assign(vertices_.size(), Vec3{});
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        auto a = static_cast<std::size_t>(triangles_[i]);
        auto b = static_cast<std::size_t>(triangles_[i + 1]);
        auto c = static_cast<std::size_t>(triangles_[i + 2]);
        // The cross product is left unnormalized because its length is twice the triangle's area,
        // which gives the weighting. A right triangle with legs of 2 adds a vector of length 4,
        // one with legs of 1 a vector of length 1.
        Vec3 face = Vec3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& n : normals)
        n = n.Normalized();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex, not zero, keeps the origin out of the box when the mesh lies
    // away from it.
    Vec3 lo = vertices_.front();
    Vec3 hi = lo;
    for (const Vec3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Corners (-1, 0, 0) and (3, 2, 0) give the centre (1, 1, 0) and extents (2, 1, 0).
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
