#pragma once
// Counts heap allocations of the whole process, so that a benchmark can report how many
// blocks an operation takes. The global operator new of the benchmark binary feeds it.

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();
std::uint64_t FreeCount();

// Allocations and frees made between construction and the call.
class AllocationScope {
  public:
    AllocationScope() : allocations_(AllocationCount()), frees_(FreeCount()) {}
    std::uint64_t Allocations() const { return AllocationCount() - allocations_; }
    std::uint64_t Frees() const { return FreeCount() - frees_; }
    // Blocks still held: what the operation left on the heap.
    std::int64_t Held() const {
        return static_cast<std::int64_t>(Allocations()) - static_cast<std::int64_t>(Frees());
    }

  private:
    std::uint64_t allocations_;
    std::uint64_t frees_;
};

}  // namespace bench
