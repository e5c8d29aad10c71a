/*
 * Replaces the global operator new and delete so that allocations and frees made through them are
 * counted. The operators all lead to Allocate, AllocateAligned or Free; the two allocators also
 * call Record, which stores a call stack only if tracing was switched on at start-up and a scope
 * is open. PrintTraces writes the collected stacks at exit. The state is plain globals without
 * locks, so this relies on a single thread allocating. Direct malloc calls are not counted.
 */
#include "bench/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// Benchmarks run on one thread; relaxed counting is enough and keeps new cheap.
std::uint64_t g_allocations = 0;
std::uint64_t g_frees = 0;

// BENCH_TRACE_ALLOCATIONS=1: where the allocations made inside AllocationScopes come
// from, printed at exit as the program's offsets (for addr2line -f -C -e PROGRAM).
struct Trace {
    // Unused entries stay null, so whole arrays can be compared.
    std::array<void*, 12> frames{};
    int depth = 0;
    // Zero marks a free slot.
    std::uint64_t count = 0;
};
constexpr std::size_t kTraces = 4096;
// Null means tracing is off. Being constant-initialised, it can be read by allocations that run
// before g_traceSetup is constructed.
std::array<Trace, kTraces>* g_traces = nullptr;
int g_openScopes = 0;
// Set while Record works, so an allocation made inside it returns at once instead of recursing.
bool g_tracing = false;

void PrintTraces() {
    if (!g_traces)
        return;
    // Sorting by falling count also moves the free slots to the end, where the loop stops.
    std::sort(g_traces->begin(), g_traces->end(),
              [](const Trace& a, const Trace& b) { return a.count > b.count; });
    // The program's load address, subtracted below to turn run-time addresses into offsets.
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&PrintTraces), &self);
    const auto base = reinterpret_cast<std::uintptr_t>(self.dli_fbase);
    for (const Trace& t : *g_traces) {
        if (t.count == 0)
            break;
        std::fprintf(stderr, "%llu allocations at:", static_cast<unsigned long long>(t.count));
        // Starts at 1 because frame 0 is the counter's own code.
        for (int i = 1; i < t.depth; ++i)
            std::fprintf(
                stderr, " 0x%llx",
                static_cast<unsigned long long>(
                    reinterpret_cast<std::uintptr_t>(t.frames[static_cast<std::size_t>(i)]) -
                    base));
        std::fprintf(stderr, "\n");
    }
}

void Record() {
    if (g_tracing || g_openScopes == 0 || !g_traces)
        return;
    g_tracing = true;
    Trace here;
    here.depth = backtrace(here.frames.data(), static_cast<int>(here.frames.size()));
    // Slots fill from the front, so reaching a free one proves the stack is new. Once all 4096 are
    // taken, new stacks are dropped from the trace but still counted in g_allocations.
    for (Trace& t : *g_traces) {
        if (t.count == 0) {
            t = here;
            t.count = 1;
            break;
        }
        if (t.depth == here.depth && t.frames == here.frames) {
            ++t.count;
            break;
        }
    }
    g_tracing = false;
}

struct TraceSetup {
    TraceSetup() {
        if (const char* on = std::getenv("BENCH_TRACE_ALLOCATIONS"); on && *on == '1') {
            g_traces = new std::array<Trace, kTraces>();
            void* warm[2];
            backtrace(warm, 2);  // loads the unwinder now, not inside a scope
            std::atexit(PrintTraces);
        }
    }
} g_traceSetup;

void* Allocate(std::size_t size) {
    ++g_allocations;
    Record();
    // Operator new must return a non-null pointer even for size 0, so one byte is requested.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    Record();
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc is given a multiple of the alignment: 70 bytes at 64 become 128. Size 0 rounds
    // to 0 and takes one full alignment instead.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded))
        return p;
    throw std::bad_alloc();
}

// Deleting null is not counted, which keeps frees comparable with allocations. std::free also
// releases aligned_alloc blocks, so every delete form can end here.
void Free(void* p) {
    if (p) {
        ++g_frees;
        std::free(p);
    }
}
}  // namespace

namespace bench {
std::uint64_t AllocationCount() {
    return g_allocations;
}
std::uint64_t FreeCount() {
    return g_frees;
}
void OpenScope() {
    // A count, not a flag, so closing a nested scope leaves the outer one tracing.
    ++g_openScopes;
}
void CloseScope() {
    --g_openScopes;
}
}  // namespace bench

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// The nothrow forms report failure as null, so the bad_alloc from Allocate has to be caught here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Free(p);
}
