#include "engine/core/SmallBlocks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define DEEPDROP_SMALL_BLOCKS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEEPDROP_SMALL_BLOCKS_ON_HEAP 1
#endif
#endif

namespace engine {

#ifdef DEEPDROP_SMALL_BLOCKS_ON_HEAP

// malloc rather than operator new: AddressSanitizer watches each block all the same, and
// the tests that count operator new see what a release build asks of the heap (its small
// blocks come from recycled lists, not from the heap).
void* AllocateSmallBlock(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void FreeSmallBlock(void* block, std::size_t) noexcept {
    std::free(block);
}

#else

namespace {

constexpr std::size_t kGranule = 16;  // the alignment operator new promises
constexpr std::size_t kLargest = 512;
// A size class's chunks double from the first to the last size: most classes hold a
// few dozen blocks for the whole run, and a full-sized chunk for each would be most of
// the heap of a scene in play.
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;
// Blocks above kLargest, up to kLargestKept, are taken from the heap one at a time and
// kept on a free list when freed: coroutine frames and the buffers of small-block lists
// come in a few sizes of that range, too few of each to be worth a chunk.
constexpr std::size_t kKeptGranule = 64;
constexpr std::size_t kLargestKept = 4096;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* bump = nullptr;
    std::byte* end = nullptr;
    std::size_t nextChunkBytes = kFirstChunkBytes;
};

struct Pool {
    std::array<SizeClass, kLargest / kGranule> classes;
    std::array<FreeBlock*, kLargestKept / kKeptGranule> kept{};
    std::vector<std::unique_ptr<std::byte[]> > chunks;
};

// Never destroyed: blocks may be freed during static destruction.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

bool Pooled(std::size_t size) {
    return size > 0 && size <= kLargest;
}

bool Kept(std::size_t size) {
    return size > kLargest && size <= kLargestKept;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

std::size_t KeptClassOf(std::size_t size) {
    return (size + kKeptGranule - 1) / kKeptGranule - 1;
}

void* Carve(SizeClass& sizeClass, std::size_t blockBytes) {
    if (sizeClass.bump == nullptr || sizeClass.bump + blockBytes > sizeClass.end) {
        const std::size_t bytes = sizeClass.nextChunkBytes;
        sizeClass.nextChunkBytes = std::min(2 * bytes, kChunkBytes);
        auto& chunk = ThePool().chunks.emplace_back(new std::byte[bytes]);
        sizeClass.bump = chunk.get();
        sizeClass.end = chunk.get() + bytes;
    }
    void* block = sizeClass.bump;
    sizeClass.bump += blockBytes;
    return block;
}

}  // namespace

void* AllocateSmallBlock(std::size_t size) {
    if (Kept(size)) {
        FreeBlock*& free = ThePool().kept[KeptClassOf(size)];
        if (FreeBlock* block = free) {
            free = block->next;
            return block;
        }
        return ::operator new((KeptClassOf(size) + 1) * kKeptGranule);
    }
    if (!Pooled(size))
        return ::operator new(size);
    SizeClass& sizeClass = ThePool().classes[ClassOf(size)];
    if (FreeBlock* block = sizeClass.free) {
        sizeClass.free = block->next;
        return block;
    }
    return Carve(sizeClass, (ClassOf(size) + 1) * kGranule);
}

void FreeSmallBlock(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (Kept(size)) {
        FreeBlock*& free = ThePool().kept[KeptClassOf(size)];
        free = new (block) FreeBlock{free};
        return;
    }
    if (!Pooled(size)) {
        ::operator delete(block, size);
        return;
    }
    SizeClass& sizeClass = ThePool().classes[ClassOf(size)];
    sizeClass.free = new (block) FreeBlock{sizeClass.free};
}

#endif

}  // namespace engine
