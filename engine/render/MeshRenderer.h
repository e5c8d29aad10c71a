#pragma once
// Draws the mesh of the MeshFilter on the same object with its material: the texture
// sampled at the mesh's texture coordinates, each vertex's colour (white when the mesh
// has none) times the tint. Nothing is drawn without a filter or a mesh.

#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer final : public Renderer {
  public:
    std::optional<Sphere> CullingSphere() const override;
    void Draw(DrawContext& context) override;

  private:
    const Mesh* FindMesh() const;
};

}  // namespace engine
