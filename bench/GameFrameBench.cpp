// Cost of a frame of the game scene in play, without drawing: the ball falling and
// striking, the ceiling descending, the field refreshing its window, particles and
// texts alive. The level is started by one tap in the middle of the screen and then
// left alone, so the ball breaks what it lands on.
//
// Each frame is timed on its own for the mean and the 99th percentile; allocations are
// calls of the global operator new, per frame and per quiet frame (one in which nothing
// was struck, broke, spawned or showed a text). The memory held at the end is reported
// too: our heap (what malloc has handed out) beside the process's resident set.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/FrameTimes.h"
#include "bench/MemoryUse.h"
#include "engine/camera/Screen.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/rewards/WorldTextManager.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;

// What changes when something happens in a frame: a strike (hit points), a break or a
// spawn (the field's blocks), a floating text. Read outside the measured frame.
std::int64_t EventPrint() {
    const auto& field = *Scripts::BlockSystem::BlockManager::Instance();
    std::int64_t print = static_cast<std::int64_t>(field.SpawnedBlocks().Count()) << 40;
    for (const auto& [pos, block] : field.SpawnedBlocks())
        print += block->IsBreak() ? 1000 : block->Hp();
    return print +
           (static_cast<std::int64_t>(Scripts::Player::WorldTextManager::Instance()->ShownCount())
            << 32);
}

void BM_GameFrameInPlay(benchmark::State& state) {
    engine::ScopedMemoryPlayerPrefs prefs;
    engine::PlayerPrefs::SetInt("CurrentLevel", static_cast<int>(state.range(0)));
    engine::Screen::SetSize(720, 1280);
    engine::SceneRegistry::Clear();
    Scenes::RegisterGameScenes();
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    auto& finger = engine::ScriptedPointer::Install();
    engine.Boot(Scenes::kGameScene);
    finger.PressAt(30, engine::Vec2{360, 640}).ReleaseAt(32);
    engine.RunFrames(kWarmUpFrames, kFrame);

    bench::FrameTimes times(state);
    std::uint64_t allocations = 0;
    std::uint64_t quietAllocations = 0;
    std::int64_t quietFrames = 0;
    for (auto _ : state) {
        const std::int64_t before = EventPrint();
        bench::AllocationScope scope;
        times.Time([&] { engine.RunFrames(1, kFrame); });
        const std::uint64_t made = scope.Allocations();
        allocations += made;
        if (EventPrint() == before) {
            ++quietFrames;
            quietAllocations += made;
        }
    }
    times.Report(state);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // Frames in which nothing was struck, broke, spawned or showed a text.
    state.counters["quiet_frames"] = static_cast<double>(quietFrames) / frames;
    state.counters["allocs_per_quiet_frame"] =
        quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0;
    state.counters["heap_MiB"] = bench::HeapMiB();
    state.counters["resident_MiB"] = bench::ResidentMiB();
    engine.Quit();
    engine::SceneRegistry::Clear();
}
// Level 5 (no damaging ceiling yet) and level 12 (a descending, damaging ceiling).
BENCHMARK(BM_GameFrameInPlay)->Arg(5)->Arg(12)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
