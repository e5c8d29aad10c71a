/*
 * Draws nothing: it counts frames, sums batches and triangles within a frame, and borrows the
 * latest list's address.
 */
#include "engine/render/RenderBackend.h"

namespace engine {

void NullRenderBackend::BeginFrame(Color clear) {
    ++frames_;
    clear_ = clear;
    last_ = nullptr;
    batches_ = 0;
    triangles_ = 0;
}

void NullRenderBackend::Draw(const DrawList& list) {
    last_ = &list;
    batches_ += static_cast<int>(list.Batches().size());
    triangles_ += list.TriangleCount();
}

}  // namespace engine
