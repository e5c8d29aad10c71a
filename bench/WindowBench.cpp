// A frame of a busy level in the game's real window, as the desktop runner draws it: one
// Engine::Tick with the letterboxed picture presented, at 720 x 1280, by the GPU driver
// SDL picks (Mesa's llvmpipe under Xvfb) or by SDL's own software renderer. Vsync is off,
// so the figures are the work, not the wait. Needs a display; in CI or over ssh:
//
//     xvfb-run -s "-screen 0 800x1400x24" build/release/bench/window_bench
//
// Reports the mean and 99th percentile of the frames, heap allocations per frame, the
// heap malloc has handed out (here the GPU driver's share is in it: Mesa allocates its
// textures there) and the process's resident memory. The second argument turns on drawing only
// changes (as the desktop runner does): a picture that stands still is then built and compared, not
// drawn.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "app/DesktopStateReport.h"
#include "app/SdlWindow.h"
#include "app/SdlWindowBackend.h"
#include "bench/AllocationCounter.h"
#include "bench/MemoryUse.h"
#include "engine/camera/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"
#include "tools/art/Showcase.h"

namespace {

void BM_WindowFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run it under xvfb-run");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, state.range(0) == 0 ? "" : "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        app::WindowPlacement placement;
        placement.bounds = {0, 0, 720, 1280};
        app::SdlWindow window("Deepdrop", placement);
        engine::Engine engine(std::make_unique<engine::SystemClock>());
        app::SdlWindowBackend backend(window.Renderer());
        const app::IntRect picture = backend.Picture();
        engine::Screen::SetSize(picture.width, picture.height);
        engine::RenderPipeline pipeline(backend);
        pipeline.SetDrawOnlyChanges(state.range(1) != 0);
        art::Showcase showcase;
        showcase.Build();
        pipeline.SetUiSource([&](engine::UiDrawList& items) { showcase.CollectUi(items); });
        engine.AddPhaseHook(engine::FramePhase::Render, [&] { pipeline.RenderFrame(); });
        auto tick = [&] {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            engine.Tick(1.0 / 60);
        };
        for (int i = 0; i < 10; ++i)
            tick();  // warm: textures uploaded, texts set, the driver's shaders compiled
        std::vector<double> frames;
        frames.reserve(1 << 16);
        std::int64_t drawn = 0;
        bench::AllocationScope allocations;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            tick();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            drawn += pipeline.LastFrame().unchanged ? 0 : 1;
        }
        state.counters["allocs_per_frame"] = static_cast<double>(allocations.Allocations()) /
                                             static_cast<double>(state.iterations());
        state.counters["drawn_frames"] =
            static_cast<double>(drawn) / static_cast<double>(state.iterations());
        std::sort(frames.begin(), frames.end());
        state.counters["mean_ms"] =
            std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["heap_MiB"] = bench::HeapMiB();
        state.counters["resident_MiB"] = static_cast<double>(app::ResidentKilobytes()) / 1024.0;
        state.counters["software"] = window.IsSoftware() ? 1 : 0;
        state.counters["batches"] = pipeline.LastFrame().batches;
        engine.Quit();
    }
    SDL_Quit();
}
// {driver: 0 the GPU's, 1 SDL's software renderer} x {0 every frame drawn, 1 only changes}.
BENCHMARK(BM_WindowFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
