#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    OutlineChanged();
}

std::uint64_t MeshCollider::OutlineVersion() const {
    // Own changes in the high half, the mesh's edits in the low half: a new mesh with a
    // lower version still counts as a change.
    std::uint64_t meshVersion = mesh_ ? mesh_->Version() & 0xffffffffu : 0;
    return (Collider::OutlineVersion() << 32) | meshVersion;
}

void MeshCollider::WriteOutline(LocalOutline& outline) const {
    outline.kind = LocalOutline::Kind::Points;
    outline.center = {};
    outline.radius = 0;
    outline.points.clear();
    outline.source = "outline";
    outline.problem.clear();
    if (!mesh_) {
        outline.problem = "it has no mesh";
        return;
    }
    const auto& vertices = mesh_->Vertices();
    outline.points.assign(vertices.begin(), vertices.end());
    // Built in place: the string keeps its memory from one re-shape to the next.
    outline.source.assign("mesh \"").append(mesh_->Name()).push_back('"');
    outline.center = mesh_->GetBounds().center;
    if (outline.points.empty())
        outline.problem = "its mesh \"" + mesh_->Name() + "\" has no vertices";
}

}  // namespace engine
