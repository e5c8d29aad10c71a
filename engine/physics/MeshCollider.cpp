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

LocalOutline MeshCollider::Outline() const {
    LocalOutline outline;
    if (!mesh_) {
        outline.problem = "it has no mesh";
        return outline;
    }
    outline.points = mesh_->Vertices();
    outline.source = "mesh \"" + mesh_->Name() + "\"";
    outline.center = mesh_->GetBounds().center;
    if (outline.points.empty())
        outline.problem = "its mesh \"" + mesh_->Name() + "\" has no vertices";
    return outline;
}

}  // namespace engine
