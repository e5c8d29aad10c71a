#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void DrawList::SetState(const Texture* texture, BlendMode blend, bool clipped, PixelRect clip) {
    if (!batches_.empty()) {
        const DrawBatch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.clipped == clipped &&
            (!clipped || last.clip == clip))
            return;
        if (last.vertexCount == 0) {
            batches_.pop_back();  // a state nobody drew with
            if (!batches_.empty()) {
                const DrawBatch& before = batches_.back();
                if (before.texture == texture && before.blend == blend &&
                    before.clipped == clipped && (!clipped || before.clip == clip))
                    return;
            }
        }
    }
    DrawBatch batch;
    batch.texture = texture;
    batch.blend = blend;
    batch.clipped = clipped;
    batch.clip = clip;
    batch.firstVertex = static_cast<int>(vertices_.size());
    batch.firstIndex = static_cast<int>(indices_.size());
    batches_.push_back(batch);
}

int DrawList::AddVertex(float x, float y, Rgba8 color, float u, float v) {
    if (batches_.empty())
        SetState(nullptr, BlendMode::Transparent);
    // SDL refuses a whole draw call for one texture coordinate outside [0, 1]; a mesh
    // with a stray one should cost only its own looks.
    vertices_.push_back({x, y, color, std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)});
    return Current().vertexCount++;
}

void DrawList::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    Current().indexCount += 3;
}

void DrawList::AddQuad(const RenderVertex (&corners)[4]) {
    int first = -1;
    for (const RenderVertex& v : corners) {
        int index = AddVertex(v.x, v.y, v.color, v.u, v.v);
        if (first < 0)
            first = index;
    }
    // Both triangles share the top-left to bottom-right diagonal.
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

}  // namespace engine
