#pragma once
// A triangle mesh: positions, texture coordinates, colours, normals and triangles. The
// renderer draws it, a mesh collider takes its outline; both hold it by shared pointer,
// so one mesh may serve several objects and be rewritten while they hold it. Every
// change bumps Version(), which is how its users notice they must look again.
//
// Arrays other than positions are optional: empty, or one entry per vertex. Triangles
// are vertex indices, three per triangle, counter-clockwise seen from the front.
// Setting an array of the wrong length is refused (std::invalid_argument naming it);
// triangles that index past the vertices are refused when set.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{};
    Vec3 extents{};  // half the size
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2; }
    bool operator==(const Bounds&) const = default;
};

class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<Vec2>& Uv() const { return uv_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    // Replacing the vertices with a different count clears the other per-vertex arrays
    // and the triangles (they no longer fit).
    void SetVertices(std::span<const Vec3> vertices);
    void SetUv(std::span<const Vec2> uv);
    void SetColors(std::span<const Color> colors);
    void SetNormals(std::span<const Vec3> normals);
    void SetTriangles(std::span<const int> triangles);
    void Clear();

    // Normals from the triangles (area-weighted per vertex).
    void RecalculateNormals();
    // The box around the vertices; all zero for an empty mesh.
    const Bounds& GetBounds() const { return bounds_; }

    std::uint64_t Version() const { return version_; }
    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

  private:
    void RecalculateBounds();
    void CheckPerVertex(std::size_t count, const char* what) const;

    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<Vec3> normals_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
