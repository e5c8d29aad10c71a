#pragma once
// Where components live: blocks of a few sizes carved from large chunks, so that the
// components a frame phase walks sit close together instead of between their objects
// and everything else on the heap. Freed blocks are reused by the next component of
// that size; chunks are never returned. Sanitizer builds use the ordinary heap, so
// that every component stays a block of its own for AddressSanitizer to watch.
// Main thread only.

#include <cstddef>

namespace engine::detail {

void* AllocateComponent(std::size_t size);
void FreeComponent(void* block, std::size_t size) noexcept;

}  // namespace engine::detail
