#pragma once
// Holds the mesh an object shows. The mesh is shared: several filters may hold one, and
// rewriting its arrays (texture coordinates included) shows on the next frame.

#include "engine/mesh/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter final : public Component {
  public:
    const MeshPtr& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  private:
    MeshPtr mesh_;
};

}  // namespace engine
