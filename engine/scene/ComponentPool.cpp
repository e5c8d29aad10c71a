/*
 * Forwards component allocation and freeing to the small-block allocator, passing the size both
 * times.
 */
#include "engine/scene/ComponentPool.h"

#include "engine/core/SmallBlocks.h"

namespace engine::detail {

void* AllocateComponent(std::size_t size) {
    return AllocateSmallBlock(size);
}

void FreeComponent(void* block, std::size_t size) noexcept {
    FreeSmallBlock(block, size);
}

}  // namespace engine::detail
