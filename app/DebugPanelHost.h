#pragma once
// The debug options panel in a runner, with --debug: the panel over the game's option
// pages, built once a frame at the start of the engine's input phase and drawn over the
// UI by the render pipeline; the readings of its engine page (the engine's counts, the
// runner's frame times, the allocations of the last second of frames outside the panel's
// own work, the game's draw batches, resident memory); and its place in the state report:
//
//   "debugPanel": {"shown", "window": {"x", "y", "width", "height"} or null,
//                  "controls": {"<page>/<name>": {"x", "y", "width", "height"}, ...}}
//
// in the game's screen pixels from the top-left (the window's picture). The runner wraps
// the pointer's source with Panel().FilterPointer before the first frame.
//
// Made after the engine's start (which resets the pointer and the screen) and gone
// before the engine and the pipeline: it takes its hook and the overlay back.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/DesktopFrameStats.h"
#include "engine/debugpanel/DebugPanel.h"
#include "engine/platform/StateReport.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"

namespace app {

class DebugPanelHost {
  public:
    DebugPanelHost(engine::Engine& engine, engine::RenderPipeline& pipeline,
                   const DesktopFrameStats& frames);
    ~DebugPanelHost();
    DebugPanelHost(const DebugPanelHost&) = delete;
    DebugPanelHost& operator=(const DebugPanelHost&) = delete;

    engine::DebugPanel& Panel() { return panel_; }

    // Where the screenshot button's pictures go: <folder>/deepdrop-<date>-<time>.png.
    static std::filesystem::path ScreenshotFile(const std::filesystem::path& folder);

  private:
    void BeginFrame();
    engine::EngineStats Readings() const;
    nlohmann::json Report() const;

    engine::Engine& engine_;
    engine::RenderPipeline& pipeline_;
    const DesktopFrameStats& frames_;
    engine::DebugPanel panel_;
    engine::PhaseHookId hook_{};
    engine::StateReportFieldId report_{};
    // Allocations per frame, the panel's own taken out, over the last second of frames.
    static constexpr std::size_t kAllocationFrames = 60;
    std::array<std::uint64_t, kAllocationFrames> allocations_{};
    std::size_t allocationSamples_ = 0;
    std::optional<std::uint64_t> frameStartCount_;
    std::uint64_t panelAllocations_ = 0;
};

}  // namespace app
