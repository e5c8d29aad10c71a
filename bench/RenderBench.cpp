// Cost of drawing: a whole software-rendered frame of a busy level, and the particle
// update. Each reports the heap allocations it made per iteration once warm (the
// renderer and the particles promise none).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/camera/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlTextRasterizer.h"
#include "engine/render/TextCache.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "tools/art/Showcase.h"

namespace {

// 720 x 1280, 150 blocks (600 quarter pieces), 300 particles, 20 world texts and a HUD
// of 30 UI items, drawn by SDL's software renderer.
void BM_SoftwareFrame(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    engine::Screen::SetSize(720, 1280);
    auto backend = engine::SdlRenderBackend::CreateSoftware(720, 1280);
    engine::RenderPipeline pipeline(*backend);
    art::Showcase showcase;
    showcase.Build();
    pipeline.SetUiSource([&](engine::UiDrawList& items) { showcase.CollectUi(items); });
    for (int i = 0; i < 3; ++i)
        pipeline.RenderFrame();  // warm: textures uploaded, texts set
    const art::ShowcaseCounts counts = showcase.Counts();
    const bench::AllocationScope allocations;
    for (auto _ : state)
        pipeline.RenderFrame();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.Allocations()), benchmark::Counter::kAvgIterations);
    state.counters["blocks"] = counts.blocks;
    state.counters["particles"] = counts.particles;
    state.counters["texts"] = counts.texts;
    state.counters["ui_items"] = counts.uiItems;
    state.counters["batches"] = pipeline.LastFrame().batches;
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

// One update of 1,000 live particles with gravity, drag, colour and size over lifetime.
void BM_ParticleUpdate(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    auto& go = engine::GameObject::Create("Effect");
    auto& system = go.AddComponent<engine::ParticleSystem>();
    auto& s = system.Settings();
    s.playOnAwake = false;
    s.startLifetime = {1e6f};  // nobody dies while we time
    s.gravityModifier = 0.5f;
    s.drag = 0.3f;
    s.colorOverLifetime.keys = {{0, engine::Color::White()}, {1, engine::Color::Clear()}};
    s.sizeOverLifetime.keys = {{0, 1}, {1, 0.2f}};
    system.SetCapacity(1000);
    system.Emit(1000);
    system.Simulate(1.0f / 60);
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        system.Simulate(1.0f / 60);
        benchmark::DoNotOptimize(system.LiveParticles().data());
    }
    state.counters["allocs_per_update"] = benchmark::Counter(
        static_cast<double>(allocations.Allocations()), benchmark::Counter::kAvgIterations);
    state.counters["particles"] = system.ParticleCount();
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond);

// Setting one label's text anew (a text-cache miss): line breaking into a 400-pixel box,
// shaping run by run and drawing, in each script family's font. A steady frame sets no
// text; this is what a changed text costs once.
void BM_SetText(benchmark::State& state) {
    struct Sample {
        const char* font;
        const char* text;
    };
    static constexpr Sample kSamples[] = {
        {"NotoSans", "Touchez pour jouer, puis faites glisser les blocs"},
        {"NotoSansCJKjp", "ブロックをなぞって同じ色をつなげよう。ボールが落ちる前に！"},
        {"NotoSansArabic", "اسحب الكتل لتوصيل الألوان المتشابهة قبل سقوط الكرة 12"},
        {"NotoSansDevanagari", "गेंद गिरने से पहले एक जैसे रंग जोड़ने के लिए ब्लॉक खींचें"},
    };
    const Sample& sample = kSamples[state.range(0)];
    engine::SdlTextRasterizer fonts;
    engine::TextCache cache(fonts, engine::RenderAssets::Shared().PlaceholderTexture());
    engine::TextRequest request;
    request.text = sample.text;
    request.face = {sample.font, true, 40};
    request.box = {400, 300};
    request.overflow = engine::TextOverflow::Shrink;
    cache.Get(request);  // fonts opened
    for (auto _ : state) {
        cache.Clear();
        benchmark::DoNotOptimize(cache.Get(request).width);
    }
    state.SetLabel(sample.font);
}
BENCHMARK(BM_SetText)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
