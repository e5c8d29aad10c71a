// A frame of a busy level in the game's real window, as the desktop runner draws it: one
// Engine::Tick with the letterboxed picture presented, at 720 x 1280, by the GPU driver
// SDL picks (Mesa's llvmpipe under Xvfb) or by SDL's own software renderer. Vsync is off,
// so the figures are the work, not the wait. Needs a display; in CI or over ssh:
//
//     xvfb-run -s "-screen 0 800x1400x24" build/release/bench/window_bench
//
// Reports the mean and 99th percentile of the frames and the process's resident memory.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "app/DesktopStateReport.h"
#include "app/SdlWindow.h"
#include "app/SdlWindowBackend.h"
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
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            tick();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        std::sort(frames.begin(), frames.end());
        state.counters["mean_ms"] =
            std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["resident_MiB"] = static_cast<double>(app::ResidentKilobytes()) / 1024.0;
        state.counters["software"] = window.IsSoftware() ? 1 : 0;
        state.counters["batches"] = pipeline.LastFrame().batches;
        engine.Quit();
    }
    SDL_Quit();
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
