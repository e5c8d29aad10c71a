#pragma once
// The base of everything the camera draws: a shared material, an optional per-object
// property block, and where it sorts. The pipeline draws renderers by sorting layer,
// then order in the layer, then depth (farther first), then the order they were
// enabled in; a renderer is drawn while it is enabled and its object active, when its
// object's layer is in the camera's culling mask and it is in view.
//
// Renderers keep a list of themselves as they are enabled and disabled, so a frame
// never searches the scene for them.
//
// Ownership: the renderer holds its material by shared pointer (many renderers may
// share one) and its property block by value (SetPropertyBlock copies).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
  public:
    // Every enabled renderer, in no particular order.
    static const std::vector<Renderer*>& Enabled();

    // Never null: a renderer without one draws with RenderAssets' default material.
    const MaterialPtr& SharedMaterial() const;
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own copy of its material, made on first use; changing it changes
    // only this renderer.
    const MaterialPtr& InstanceMaterial();

    // Copies the block; an empty block removes the overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Copies the overrides into `out` (empty when there are none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return propertyBlock_.has_value(); }

    int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    std::uint64_t EnableSequence() const { return enableSequence_; }

    struct Sphere {
        Vec3 center;
        float radius;
    };
    // Where the renderer is, for culling; none: never culled.
    virtual std::optional<Sphere> CullingSphere() const { return std::nullopt; }
    // The point whose depth sorts the renderer (its object's position by default).
    virtual Vec3 SortPoint() const;
    // Appends this renderer's geometry. Called by the pipeline only.
    virtual void Draw(DrawContext& context) = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

    // The material's look with the property block's overrides applied.
    struct Surface {
        const Texture* texture;
        Color tint;
        BlendMode blend;
    };
    Surface ResolveSurface() const;

  private:
    MaterialPtr material_;
    bool ownsMaterial_ = false;
    std::optional<MaterialPropertyBlock> propertyBlock_;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    std::uint64_t enableSequence_ = 0;
    std::size_t registryIndex_ = 0;
    bool registered_ = false;
};

}  // namespace engine
