#pragma once
// Small blocks of memory that go back to a free list instead of the heap: for the objects
// a busy frame makes and drops by the dozen (components, tweens and their callbacks), so
// that once the lists hold a frame's worth nothing new is asked of the heap. Blocks of a
// few sizes (16 to 512 bytes, in steps of 16) are carved from chunks (4 KB for a size's
// first, doubling up to 64 KB), which are never returned; blocks of up to 4 KB are taken
// from the heap one by one and kept for reuse when freed; bigger ones go back to the
// heap. Sanitizer builds take every block from malloc, so that AddressSanitizer watches
// each on its own.
//
// Main thread only.

#include <cstddef>
#include <new>

namespace engine {

void* AllocateSmallBlock(std::size_t size);
void FreeSmallBlock(void* block, std::size_t size) noexcept;

// For allocate_shared and containers: allocates from the small blocks.
template <class T>
struct SmallBlockAllocator {
    using value_type = T;
    SmallBlockAllocator() = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types need the heap");
        return static_cast<T*>(AllocateSmallBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeSmallBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
