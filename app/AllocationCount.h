#pragma once
// How many heap allocations the program has made, for the debug panel's engine page.
// The game's own binary counts them with a replaced operator new (CountingNew.cpp) and
// says so at start; sanitiser builds keep the sanitiser's allocator and count nothing,
// and neither do the test programs that link the runners.

#include <cstdint>
#include <optional>

namespace app {

using AllocationCounter = std::uint64_t (*)();

void SetAllocationCounter(AllocationCounter counter);
// Allocations since the program started; none when nothing counts them.
std::optional<std::uint64_t> AllocationsSoFar();

// The counter of CountingNew.cpp (only in the game's binary).
std::uint64_t CountedAllocations();

}  // namespace app
