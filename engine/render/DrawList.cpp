/*
 * Gathers a frame's triangles in shared vertex and index arrays and cuts them into batches, each a
 * range of both arrays drawn with one state. SetState opens a range at the arrays' current ends;
 * the Add methods append there and grow the last batch's counts. Remember copies a finished list
 * with its texture versions, and SameAs, called on a newer list, compares it with that copy.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace engine {

bool DrawList::SameAs(const DrawList& other) const {
    static_assert(sizeof(RenderVertex) == 5 * sizeof(float), "vertices are compared as bytes");
    if (vertices_.size() != other.vertices_.size() || indices_ != other.indices_ ||
        batches_.size() != other.batches_.size())
        return false;
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const DrawBatch& a = batches_[i];
        const DrawBatch& b = other.batches_[i];
        if (a.blend != b.blend || a.clipped != b.clipped || !(a.clip == b.clip) ||
            a.firstVertex != b.firstVertex || a.vertexCount != b.vertexCount ||
            a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
            return false;
        // Only this list's texture pointers are followed. The remembered list's textures may be
        // gone by now, so its side is read from the keys noted in Remember.
        const TextureKey key =
            a.texture ? TextureKey{a.texture->Id(), a.texture->Version()} : TextureKey{};
        // A list that never went through Remember has no keys, so it differs as soon as there is a
        // batch.
        if (i >= other.textureKeys_.size() || !(other.textureKeys_[i] == key))
            return false;
    }
    return vertices_.empty() || std::memcmp(vertices_.data(), other.vertices_.data(),
                                            vertices_.size() * sizeof(RenderVertex)) == 0;
}

void DrawList::Remember(const DrawList& list) {
    vertices_ = list.vertices_;
    indices_ = list.indices_;
    batches_ = list.batches_;
    textureKeys_.clear();
    for (const DrawBatch& batch : batches_)
        textureKeys_.push_back(batch.texture
                                   ? TextureKey{batch.texture->Id(), batch.texture->Version()}
                                   : TextureKey{});
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void DrawList::SetState(const Texture* texture, BlendMode blend, bool clipped, PixelRect clip) {
    if (!batches_.empty()) {
        const DrawBatch& last = batches_.back();
        // The rectangle of an unclipped state has no effect, so it does not split a batch.
        if (last.texture == texture && last.blend == blend && last.clipped == clipped &&
            (!clipped || last.clip == clip))
            return;
        // Setting B and then A again after drawing with A drops the unused B and goes on filling
        // the first A batch.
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
    // Counts from the batch's start: the first vertex after a new state gets 0, however many the
    // list already holds.
    return Current().vertexCount++;
}

// Takes indices as AddVertex returned them, for the current batch. A batch must exist, since
// Current() is undefined on an empty list.
void DrawList::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    Current().indexCount += 3;
}

void DrawList::AddQuad(const RenderVertex (&corners)[4]) {
    // In a batch that already holds four vertices the corners become 4 to 7 and the triangles 4,
    // 5, 6 and 4, 6, 7.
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
