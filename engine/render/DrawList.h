#pragma once
// One frame's geometry as the backend receives it: vertices in output pixels (top-left
// origin, y down), each with a colour and texture coordinates (v down: 0 is the top row
// of the image), cut into batches that share a texture, a blend mode and a clip
// rectangle. Batches draw in order; so do the triangles inside one.
//
// The renderers fill it through DrawContext; it keeps its memory from frame to frame,
// so a warm frame allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

struct RenderVertex {
    float x = 0, y = 0;
    Rgba8 color;
    float u = 0, v = 0;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // top-left origin
    bool operator==(const PixelRect&) const = default;
};

struct DrawBatch {
    const Texture* texture = nullptr;  // nullptr: plain colour
    BlendMode blend = BlendMode::Transparent;
    bool clipped = false;
    PixelRect clip;
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;  // indices count from firstVertex
};

class DrawList {
  public:
    void Clear();

    // Starts a new batch unless the last one has the same state.
    void SetState(const Texture* texture, BlendMode blend, bool clipped = false,
                  PixelRect clip = {});
    // Returns the vertex's index within the current batch. Texture coordinates are
    // clamped to [0, 1].
    int AddVertex(float x, float y, Rgba8 color, float u, float v);
    void AddTriangle(int a, int b, int c);
    // An axis-aligned or turned quad: corners in order top-left, top-right,
    // bottom-right, bottom-left (the software backend turns upright ones into copies).
    void AddQuad(const RenderVertex (&corners)[4]);

    const std::vector<RenderVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // The same geometry, batch states and textures (each at the version it had when
    // `other` was remembered: see Remember).
    bool SameAs(const DrawList& other) const;
    // Becomes a copy of `list`, noting its textures' versions; keeps its memory.
    void Remember(const DrawList& list);

  private:
    DrawBatch& Current() { return batches_.back(); }

    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    // Of a remembered list: each batch's texture by id (its address may be reused once it
    // is gone) and version at the time.
    struct TextureKey {
        std::uint64_t id = 0;
        std::uint64_t version = 0;
        bool operator==(const TextureKey&) const = default;
    };
    std::vector<TextureKey> textureKeys_;
};

}  // namespace engine
