#pragma once
// Where components live: the small blocks of engine/core/SmallBlocks.h, carved from
// large chunks, so that the components a frame phase walks sit close together instead of
// between their objects and everything else on the heap, and a component made where one
// went takes its memory. Sanitizer builds use the ordinary heap. Main thread only.

#include <cstddef>

namespace engine::detail {

void* AllocateComponent(std::size_t size);
void FreeComponent(void* block, std::size_t size) noexcept;

}  // namespace engine::detail
