// Cost of a frame of the game scene in play, without drawing: the ball falling and
// striking, the ceiling descending, the field refreshing its window, particles and
// texts alive. The level is started by one tap in the middle of the screen and then
// left alone, so the ball breaks what it lands on.
//
// Each frame is timed on its own for the mean and the 99th percentile; allocations are
// calls of the global operator new, per frame and over the frames that allocated none
// ("quiet" frames are those in which nothing broke or spawned).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/FrameTimes.h"
#include "engine/camera/Screen.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;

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

    bench::FrameTimes times(1 << 16);
    std::uint64_t allocations = 0;
    std::int64_t quietFrames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        times.Time([&] { engine.RunFrames(1, kFrame); });
        allocations += scope.Allocations();
        quietFrames += scope.Allocations() == 0 ? 1 : 0;
    }
    times.Report(state);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["frames_without_allocation"] =
        static_cast<double>(quietFrames) / static_cast<double>(state.iterations());
    engine.Quit();
    engine::SceneRegistry::Clear();
}
// Level 5 (no damaging ceiling yet) and level 12 (a descending, damaging ceiling).
BENCHMARK(BM_GameFrameInPlay)->Arg(5)->Arg(12)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
