/*
 * Ties the debug panel to a running engine and pipeline. An input phase hook builds the panel once
 * a frame, the pipeline's overlay draws it, and a state report field describes it. The panel's own
 * building and drawing are counted apart, so that the allocation reading covers the rest of the
 * frame. The three registrations hold a pointer to this object, and the destructor takes them
 * back.
 */
#include "app/DebugPanelHost.h"

#include <chrono>
#include <ctime>
#include <numeric>

#include "app/AllocationCount.h"
#include "app/DesktopStateReport.h"
#include "engine/camera/Screen.h"
#include "engine/time/Time.h"

namespace app {

namespace {

nlohmann::json RectJson(const engine::PixelRect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

// Counts what `work` allocates into `total`.
template <class F>
void Counted(std::uint64_t& total, F&& work) {
    // The work runs even when no count is available; only the sum is then left alone.
    const auto before = AllocationsSoFar();
    work();
    if (const auto after = AllocationsSoFar(); before && after)
        total += *after - *before;
}

}  // namespace

DebugPanelHost::DebugPanelHost(engine::Engine& engine, engine::RenderPipeline& pipeline,
                               const DesktopFrameStats& frames)
    : engine_(engine), pipeline_(pipeline), frames_(frames) {
    panel_.SetEngineStats([this] { return Readings(); });
    hook_ = engine_.AddPhaseHook(engine::FramePhase::Input, [this] { BeginFrame(); });
    pipeline_.SetOverlay([this](engine::DrawList& list, engine::OutputSize size) {
        Counted(panelAllocations_, [&] { panel_.AppendTo(list, size); });
    });
    report_ = engine::StateReport::Add("debugPanel", [this] { return Report(); });
}

DebugPanelHost::~DebugPanelHost() {
    // These callbacks capture this, so they must be gone before the members they use are
    // destroyed.
    engine::StateReport::Remove(report_);
    pipeline_.SetOverlay(nullptr);
    engine_.RemovePhaseHook(hook_);
}

void DebugPanelHost::BeginFrame() {
    // What the last frame allocated, between two starts, less the panel's share.
    const auto now = AllocationsSoFar();
    if (now && frameStartCount_) {
        // For example, 1000 at the last start, 1300 now and 120 by the panel store 180. The test
        // for a larger value keeps the unsigned difference from wrapping. The slot is the sample
        // number modulo 60, so the 61st sample replaces the first.
        const std::uint64_t spent = *now - *frameStartCount_;
        allocations_[allocationSamples_++ % kAllocationFrames] =
            spent > panelAllocations_ ? spent - panelAllocations_ : 0;
    }
    // Set before the panel is built, so that building falls inside the new frame's span and can be
    // taken out at the next start.
    frameStartCount_ = now;
    panelAllocations_ = 0;
    Counted(panelAllocations_, [this] {
        panel_.BuildFrame(engine::Time::UnscaledDeltaTime(), engine::Screen::Width(),
                          engine::Screen::Height());
    });
}

engine::EngineStats DebugPanelHost::Readings() const {
    engine::EngineStats stats = engine::ReadEngineCounts();
    if (frames_.Count() > 0) {
        stats.frameMeanMs = frames_.MeanMs();
        stats.frameP99Ms = frames_.P99Ms();
    }
    if (allocationSamples_ > 0) {
        // Until 60 samples exist only the first n slots are filled; averaging the whole array
        // would count empty ones as zeros.
        const std::size_t n = std::min(allocationSamples_, kAllocationFrames);
        const auto sum = std::accumulate(allocations_.begin(),
                                         allocations_.begin() + static_cast<std::ptrdiff_t>(n),
                                         std::uint64_t{0});
        stats.allocationsPerFrame = static_cast<double>(sum) / static_cast<double>(n);
    }
    stats.drawBatches = pipeline_.LastFrame().batches;
    if (const long long kb = ResidentKilobytes(); kb > 0)
        stats.residentKb = kb;
    return stats;
}

nlohmann::json DebugPanelHost::Report() const {
    nlohmann::json controls = nlohmann::json::object();
    for (const auto& control : panel_.Controls())
        controls[control.page + "/" + control.name] = RectJson(control.rect);
    // A panel without a window rectangle is reported as null, not as an empty rectangle.
    const auto window = panel_.WindowRect();
    return {{"shown", panel_.Shown()},
            {"window", window ? RectJson(*window) : nlohmann::json()},
            {"controls", controls}};
}

std::filesystem::path DebugPanelHost::ScreenshotFile(const std::filesystem::path& folder) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp is local time in 15 characters, such as 20300102-030405, and fits with its
    // terminator.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = folder / ("deepdrop-" + std::string(stamp) + ".png");
    // Two in one second keep both.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / ("deepdrop-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace app
