/*
 * Keeps the process-wide list of enabled renderers and works out the material, texture and tint
 * each one draws with. Enabling appends to the list and disabling swaps entries, so its order
 * means nothing and the pipeline sorts its own copy each frame.
 */
#include "engine/render/Renderer.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
std::uint64_t g_nextSequence = 1;
}  // namespace

const std::vector<Renderer*>& Renderer::Enabled() {
    return Registry();
}

void Renderer::OnEnable() {
    if (registered_)
        return;
    auto& registry = Registry();
    registryIndex_ = registry.size();
    registry.push_back(this);
    registered_ = true;
    // Re-enabling takes a new number, which puts the renderer after its equals in the draw order.
    enableSequence_ = g_nextSequence++;
}

void Renderer::OnDisable() {
    if (!registered_)
        return;
    auto& registry = Registry();
    // The last entry fills the gap: removing A from A, B, C leaves C, B, with C's index updated to
    // 0.
    Renderer* last = registry.back();
    registry[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    registry.pop_back();
    registered_ = false;
}

const MaterialPtr& Renderer::SharedMaterial() const {
    return material_ ? material_ : RenderAssets::Shared().DefaultMaterial();
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    // The next InstanceMaterial call then clones the new material instead of returning it.
    ownsMaterial_ = false;
}

const MaterialPtr& Renderer::InstanceMaterial() {
    if (!ownsMaterial_) {
        material_ = SharedMaterial()->Clone(SharedMaterial()->Name() + " (Instance)");
        ownsMaterial_ = true;
    }
    return material_;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    if (block.IsEmpty())
        propertyBlock_.reset();
    else
        propertyBlock_ = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    if (propertyBlock_)
        out = *propertyBlock_;
    else
        out.Clear();
}

Vec3 Renderer::SortPoint() const {
    return transform().Position();
}

// Block overrides win over the material, but the blend mode comes from the material alone.
Renderer::Surface Renderer::ResolveSurface() const {
    const Material& m = *SharedMaterial();
    Surface s{m.MainTexture().get(), m.MainColor(), m.Blend()};
    if (propertyBlock_) {
        if (propertyBlock_->ColorOverride())
            s.tint = *propertyBlock_->ColorOverride();
        if (propertyBlock_->TextureOverride())
            s.texture = propertyBlock_->TextureOverride().get();
    }
    return s;
}

}  // namespace engine
