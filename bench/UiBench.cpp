// Cost of the UI's per-frame work: collecting the draw list of a HUD of thirty elements,
// hit-testing a touch over it, and advancing animators. The HUD is the one the UI
// allocation test counts allocations on (tests/support/SampleHud.h). Each reports its heap
// allocations per operation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycast.h"
#include "tests/support/SampleHud.h"

namespace {

using namespace engine;
using engine::testing::BuildSampleHud;

// Averages the scope's allocations over the iterations run, so one operation is one pass of the
// caller's timed loop. The floor of 1 keeps the division defined when no iteration ran.
void ReportAllocations(benchmark::State& state, const bench::AllocationScope& scope) {
    state.counters["allocs_per_op"] =
        static_cast<double>(scope.Allocations()) /
        static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_CollectHudDrawItems(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    BuildSampleHud();
    // One frame runs before measuring, so what the HUD does only on its first frame stays out of
    // the timed loop.
    engine.RunFrames(1, 1.0 / 60.0);
    UiDrawList items;
    Canvas::CollectDrawItems(items);  // the list's room
    // Opened after the first collection, so the growth of an empty list is not counted, only what
    // a repeated collection allocates.
    bench::AllocationScope scope;
    for (auto _ : state) {
        Canvas::CollectDrawItems(items);
        benchmark::DoNotOptimize(items.data());
    }
    ReportAllocations(state, scope);
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_CollectHudDrawItems);

void BM_RaycastOverTheHud(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    BuildSampleHud();
    engine.RunFrames(1, 1.0 / 60.0);
    bench::AllocationScope scope;
    for (auto _ : state)
        benchmark::DoNotOptimize(RaycastUi({360, 640}));
    ReportAllocations(state, scope);
}
BENCHMARK(BM_RaycastOverTheHud);

void BM_AdvanceAnimators(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    AnimatorController controller;
    // The controller has one state and declares no transitions, so the animators stay in Idle and
    // the timed work is playing its one clip.
    controller.name = "Pulse";
    controller.parameters = {{"Break", AnimatorParameterType::Trigger, 0}};
    controller.states = {{"Idle", "Pulse", 1}};
    AnimationClip pulse{"Pulse", 1, true, {}};
    // Both scales go from 1 to 1.2 at half a second and back to 1 at the end; equal end values let
    // the clip loop without a jump.
    for (auto property : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY})
        pulse.curves.push_back(
            {"Image", property, CurveInterpolation::Smooth, {{0, 1}, {0.5f, 1.2f}, {1, 1}}});
    controller.clips = {pulse};
    // Built once and shared by all the animators.
    auto graph = AnimatorGraph::Build(controller);
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto& heart = GameObject::Create("Heart");
        // The child's name must match the curves' path, or they would have no object to drive.
        GameObject::Create("Image", &heart.transform());
        animators.push_back(&heart.AddComponent<Animator>());
        animators.back()->SetController(graph);
    }
    bench::AllocationScope scope;
    for (auto _ : state)
        for (Animator* animator : animators)
            animator->Advance(1.0f / 60.0f);
    // Items count single animators: with an argument of 100, ten iterations are 1,000 items. The
    // allocation counter below is per pass over all 100.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ReportAllocations(state, scope);
}
BENCHMARK(BM_AdvanceAnimators)->Arg(100);

}  // namespace
