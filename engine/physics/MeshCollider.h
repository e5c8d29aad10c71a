#pragma once
// A collider shaped by a triangle mesh: the convex hull of the mesh's vertices as seen
// in the play plane (their x and y after the object's transform). The mesh is shared,
// not copied. Setting a mesh, or the same mesh again after rewriting it, takes effect
// before the next step or query; a mesh rewritten in place and not set again is
// noticed by its version at the next step (see Physics.h on syncing).
// A missing mesh, or one without area in the plane, gives no shape (logged once).

#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
  public:
    const MeshPtr& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr mesh);

    void WriteOutline(LocalOutline& out) const override;
    const char* KindName() const override { return "MeshCollider"; }

  protected:
    std::uint64_t OutlineVersion() const override;

  private:
    MeshPtr mesh_;
};

}  // namespace engine
