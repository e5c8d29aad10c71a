/*
 * Keeps one process-wide function pointer and calls it on request, answering nullopt while it is
 * null.
 */
#include "app/AllocationCount.h"

namespace app {

namespace {
AllocationCounter g_counter = nullptr;
}

void SetAllocationCounter(AllocationCounter counter) {
    g_counter = counter;
}

std::optional<std::uint64_t> AllocationsSoFar() {
    if (!g_counter)
        return std::nullopt;
    return g_counter();
}

}  // namespace app
