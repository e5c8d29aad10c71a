#pragma once
// Counts heap allocations of the whole process, so that a benchmark can report how many
// blocks an operation takes. The global operator new of the benchmark binary feeds it.
// With BENCH_TRACE_ALLOCATIONS=1 in the environment, the call stacks of the allocations
// made inside scopes are printed at exit (program offsets, for addr2line).

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();
std::uint64_t FreeCount();
void OpenScope();
void CloseScope();

// Allocations and frees made between construction and the call.
class AllocationScope {
  public:
    AllocationScope() : allocations_(AllocationCount()), frees_(FreeCount()) { OpenScope(); }
    ~AllocationScope() { CloseScope(); }
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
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
