// One frame of play at the bot's pace, without rendering: the engine's whole frame over
// the game scene at level 5 (the field, the ball striking, the ceiling, the counters and
// effects) while the bot drags blocks and taps through the scripted finger, and the
// bot's own look at the field each frame it thinks. Reports the mean and the 99th
// percentile of a frame in microseconds, the share of it the bot's thinking takes, heap
// allocations per frame, and the memory held at the end: our heap (what malloc has handed
// out) beside the process's resident set.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/PlayBot.h"
#include "bench/AllocationCounter.h"
#include "bench/FrameTimes.h"
#include "bench/MemoryUse.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_PlayFrameAtTheBotsPace(benchmark::State& state) {
    engine::ScopedMemoryPlayerPrefs prefs;
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    engine::Screen::SetSize(720, 1280);
    Scenes::RegisterGameScenes();
    engine::PlayerPrefs::SetInt("CurrentLevel", 5);
    engine.Boot(Scenes::kGameScene);
    engine::ScriptedPointer& finger = engine::ScriptedPointer::Install();
    finger.SetWorldToScreen([](engine::Vec3 world) {
        engine::Camera* camera = engine::Camera::main();
        engine::Vec3 screen = camera ? camera->WorldToScreenPoint(world) : engine::Vec3{};
        return engine::Vec2{screen.x, screen.y};
    });
    app::PlayBot bot;
    bot.BeginLevel();
    std::chrono::steady_clock::duration thinking{};
    auto frame = [&] {
        const auto thinkStart = std::chrono::steady_clock::now();
        bot.Act({engine::Time::FrameCount(), true, Main::Scripts::System::LevelOutcome::Playing},
                finger);
        thinking += std::chrono::steady_clock::now() - thinkStart;
        engine.RunFrames(1, kFrame);
    };
    for (int warm = 0; warm < 600; ++warm)
        frame();

    bench::FrameTimes times(state);
    thinking = {};
    bench::AllocationScope allocations;
    for (auto _ : state)
        times.Time(frame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Allocations()) / static_cast<double>(state.iterations());
    times.Report(state);
    state.counters["bot_us"] = std::chrono::duration<double, std::micro>(thinking).count() /
                               static_cast<double>(state.iterations());
    state.counters["moves"] = bot.Moves();
    state.counters["heap_MiB"] = bench::HeapMiB();
    state.counters["resident_MiB"] = bench::ResidentMiB();
}
BENCHMARK(BM_PlayFrameAtTheBotsPace)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
