#pragma once
// Counts every operator new of the test program, for tests that promise no allocation.
// Link CountingAllocator.cpp into the test program that includes this.

namespace engine::testing {

long AllocationCount();

// Allocations made while running f.
template <class F>
long AllocationsDuring(F&& f) {
    const long before = AllocationCount();
    f();
    return AllocationCount() - before;
}

}  // namespace engine::testing
