// Cost of the frame loop itself: a frame over a field-sized scene of idle components,
// and the churn of creating and destroying objects.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

struct Idle : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_FrameOverIdleComponents(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    auto& root = engine::GameObject::Create("Field");
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("Block", &root.transform()).AddComponent<Idle>();
    engine.RunFrames(1, 1.0 / 60.0);
    for (auto _ : state)
        engine.RunFrames(1, 1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOverIdleComponents)->Arg(100)->Arg(1000)->Arg(5000);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            engine::World::Destroy(&engine::GameObject::Create("Coin"));
        engine.RunFrames(1, 1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndDestroyObjects);

}  // namespace
