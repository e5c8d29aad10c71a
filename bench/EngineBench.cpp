// Cost of the frame loop itself: a frame over a field-sized scene of idle components
// (by count and by depth of ancestors), the churn of creating and destroying objects
// with what it allocates, the scene queries and a cached settings asset.
//
// Allocations are calls of the global operator new. In optimised builds components come
// from the engine's component pool, whose 64 KB chunks count only when one is carved.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Idle : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};
struct NeverAdded : engine::Component {};
// Override no frame hook: a frame never calls them. One final, as most engine parts are.
struct Inert : engine::Component {
    int value = 0;
};
struct InertPart final : engine::Component {
    int value = 0;
};

// Reports a total as a per-item figure ("per_component 9.1n" reads as 9.1 ns).
benchmark::Counter PerItem(double items) {
    return benchmark::Counter(
        items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// `count` idle components, each on its own object, under a chain of `depth` ancestors.
engine::Transform& BuildField(int count, int depth) {
    engine::Transform* parent = &engine::GameObject::Create("Field").transform();
    for (int i = 1; i < depth; ++i)
        parent = &engine::GameObject::Create("Level", parent).transform();
    for (int i = 0; i < count; ++i)
        engine::GameObject::Create("Block", parent).AddComponent<Idle>();
    return *parent;
}

void BM_FrameOverIdleComponents(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    const auto count = static_cast<int>(state.range(0));
    BuildField(count, 1);
    engine.RunFrames(1, kFrame);
    for (auto _ : state)
        engine.RunFrames(1, kFrame);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_component"] = PerItem(count);
}
BENCHMARK(BM_FrameOverIdleComponents)->Arg(100)->Arg(1000)->Arg(5000)->Arg(50000);

// `count` components that override no frame hook (half of them final classes) beside the
// 100 idle ones of a small scene: the frame should cost what the 100 alone cost (Arg 0),
// and "per_inert", the whole frame shared out over the inert components, should read
// next to nothing.
void BM_FrameOverInertComponents(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    const auto count = static_cast<int>(state.range(0));
    BuildField(100, 1);
    engine::Transform& parent = engine::GameObject::Create("Inert").transform();
    for (int i = 0; i < count; ++i) {
        auto& object = engine::GameObject::Create("Part", &parent);
        if (i % 2 == 0)
            object.AddComponent<Inert>();
        else
            object.AddComponent<InertPart>();
    }
    engine.RunFrames(1, kFrame);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        engine.RunFrames(1, kFrame);
        allocations += scope.Allocations();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["per_inert"] = PerItem(count);
}
BENCHMARK(BM_FrameOverInertComponents)->Arg(0)->Arg(50000);

// 5,000 components at increasing depth: the cost an ancestor adds to every component.
void BM_FrameByAncestorDepth(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    constexpr int kCount = 5000;
    BuildField(kCount, static_cast<int>(state.range(0)));
    engine.RunFrames(1, kFrame);
    for (auto _ : state)
        engine.RunFrames(1, kFrame);
    state.counters["per_component"] = PerItem(kCount);
}
BENCHMARK(BM_FrameByAncestorDepth)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

// An object with one component, created and destroyed at the end of the frame.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    constexpr int kPerFrame = 100;
    std::uint64_t createAllocs = 0;
    std::uint64_t destroyAllocs = 0;
    std::int64_t held = 0;
    for (auto _ : state) {
        bench::AllocationScope create;
        for (int i = 0; i < kPerFrame; ++i)
            engine::World::Destroy(
                &engine::GameObject::Create("Coin").AddComponent<Idle>().gameObject());
        createAllocs += create.Allocations();
        held += create.Held();
        bench::AllocationScope destroy;
        engine.RunFrames(1, kFrame);
        destroyAllocs += destroy.Allocations();
    }
    const double objects = static_cast<double>(state.iterations()) * kPerFrame;
    state.SetItemsProcessed(state.iterations() * kPerFrame);
    state.counters["allocs_create"] = static_cast<double>(createAllocs) / objects;
    state.counters["allocs_destroy"] = static_cast<double>(destroyAllocs) / objects;
    state.counters["blocks_held"] = static_cast<double>(held) / objects;
}
BENCHMARK(BM_CreateAndDestroyObjects);

// A tree shaped like a block (a root, a collider child, and a model of 12 objects with two
// parts each) deactivated and activated again: what pooling a block costs the engine.
struct Part : engine::Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};
struct PartFinal final : engine::Component {};

void BM_DeactivateAndActivateATree(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    auto& root = engine::GameObject::Create("Block");
    root.AddComponent<Part>();
    engine::GameObject::Create("Collider", &root.transform()).AddComponent<Part>();
    engine::Transform* model = &engine::GameObject::Create("Model", &root.transform()).transform();
    for (int i = 0; i < 12; ++i) {
        auto& piece = engine::GameObject::Create("Piece", model);
        piece.AddComponent<PartFinal>();
        piece.AddComponent<Part>();
    }
    engine.RunFrames(1, kFrame);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        root.SetActive(false);
        root.SetActive(true);
        allocations += scope.Allocations();
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["per_component"] = PerItem(26 * 2);
}
BENCHMARK(BM_DeactivateAndActivateATree);

// A search that visits every object and finds nothing.
void BM_FindObjectOfTypeMissing(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    const auto count = static_cast<int>(state.range(0));
    BuildField(count, 1);
    engine.RunFrames(1, kFrame);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        benchmark::DoNotOptimize(engine::World::FindObjectOfType<NeverAdded>(true));
        allocs += scope.Allocations();
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["per_object"] = PerItem(count);
}
BENCHMARK(BM_FindObjectOfTypeMissing)->Arg(1000);

struct Tuning {
    int speed = 0;
};
void ReadFields(const engine::AssetReader& reader, Tuning& out) {
    reader.Field("speed", out.speed);
}

// A settings asset that is already cached, looked up by name as managers do each time.
void BM_CachedSettingsLoad(benchmark::State& state) {
    engine::Resources::Provide("BenchTuning", Tuning{3});
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        benchmark::DoNotOptimize(&engine::Resources::Load<Tuning>("BenchTuning"));
        allocs += scope.Allocations();
    }
    state.counters["allocs_per_load"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CachedSettingsLoad);

}  // namespace
