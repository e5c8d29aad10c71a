// Cost of a frame of the game scene in play, without drawing: the ball falling and
// striking, the ceiling descending, the field refreshing its window, particles and
// texts alive. The level is started by one tap in the middle of the screen and then
// left alone, so the ball breaks what it lands on.
//
// Each frame is timed on its own for the mean and the 99th percentile; allocations are
// calls of the global operator new, per frame and over the frames that allocated none
// ("quiet" frames are those in which nothing broke or spawned).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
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

    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::uint64_t allocations = 0;
    std::int64_t quietFrames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrames(1, kFrame);
        const auto end = std::chrono::steady_clock::now();
        allocations += scope.Allocations();
        quietFrames += scope.Allocations() == 0 ? 1 : 0;
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros)
        sum += m;
    const auto n = static_cast<double>(micros.size());
    state.counters["mean_us"] = micros.empty() ? 0 : sum / n;
    state.counters["p99_us"] =
        micros.empty() ? 0
                       : micros[std::min(micros.size() - 1, static_cast<std::size_t>(n * 0.99))];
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
