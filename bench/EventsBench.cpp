// Cost of binding to a long-lived token or subject while many others are bound to it:
// registering and unregistering must not grow with the number already there. Each reports
// its heap allocations per operation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Cancellation.h"
#include "engine/rx/Subject.h"

namespace {

void ReportAllocations(benchmark::State& state, const bench::AllocationScope& scope) {
    state.counters["allocs_per_op"] =
        static_cast<double>(scope.Allocations()) /
        static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

// The stride visits every slot of the power-of-ten sizes below in a scattered order.
constexpr std::size_t kStride = 7919;

void BM_TokenRegisterAndDisposeAmongMany(benchmark::State& state) {
    engine::CancellationTokenSource source;
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<engine::CancellationRegistration> registrations;
    registrations.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        registrations.push_back(source.Token().Register([] {}));
    std::size_t next = 0;
    bench::AllocationScope scope;
    for (auto _ : state) {
        registrations[next].Dispose();
        registrations[next] = source.Token().Register([] {});
        next = (next + kStride) % count;
    }
    state.SetItemsProcessed(state.iterations());
    ReportAllocations(state, scope);
}
BENCHMARK(BM_TokenRegisterAndDisposeAmongMany)->Arg(100)->Arg(10000)->Arg(100000);

// A manager's destroy token outliving the per-block subjects bound to it.
void BM_AddToOwnerWhileSourcesComeAndGo(benchmark::State& state) {
    engine::CancellationTokenSource manager;
    std::vector<std::unique_ptr<engine::Subject<int>>> blocks;
    for (int i = 0; i < state.range(0); ++i) {
        blocks.push_back(std::make_unique<engine::Subject<int>>());
        blocks.back()->Subscribe([](int) {}).AddTo(manager.Token());
    }
    bench::AllocationScope scope;
    for (auto _ : state) {
        engine::Subject<int> block;
        block.Subscribe([](int) {}).AddTo(manager.Token());
    }
    state.SetItemsProcessed(state.iterations());
    ReportAllocations(state, scope);
}
BENCHMARK(BM_AddToOwnerWhileSourcesComeAndGo)->Arg(100)->Arg(10000)->Arg(100000);

void BM_SubjectUnsubscribeAmongMany(benchmark::State& state) {
    engine::Subject<int> subject;
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<engine::Disposable> subscriptions;
    subscriptions.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        subscriptions.push_back(subject.Subscribe([](int) {}));
    std::size_t next = 0;
    bench::AllocationScope scope;
    for (auto _ : state) {
        subscriptions[next].Dispose();
        subscriptions[next] = subject.Subscribe([](int) {});
        next = (next + kStride) % count;
    }
    state.SetItemsProcessed(state.iterations());
    ReportAllocations(state, scope);
}
BENCHMARK(BM_SubjectUnsubscribeAmongMany)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace
