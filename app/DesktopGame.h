#pragma once
// One run of the windowed game: the window, the engine on the real clock, the picture,
// the finger, the lifecycle and the state reports, tied together by the frame loop.
// RunDesktop makes it once SDL is up and the assets are found.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/DebugPanelHost.h"
#include "app/DesktopFrameStats.h"
#include "app/DesktopLifecycle.h"
#include "app/DesktopStateReport.h"
#include "app/SdlDebugPanelInput.h"
#include "app/SdlPointerInput.h"
#include "app/SdlWindow.h"
#include "app/SdlWindowBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"

namespace app {

using SteadyTime = std::chrono::steady_clock::time_point;

class DesktopGame {
  public:
    // `started` is when the program started, for the time to the first frame.
    DesktopGame(const RunOptions& options, const WindowPlacement& placement, SteadyTime started);
    ~DesktopGame();

    // Runs frames until the window closes, a quit signal comes, the game quits or the
    // requested frames ran; saves the window and progress. Returns the exit code.
    int Run(const std::string& scene);

  private:
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);
    void HandleKey(const SDL_KeyboardEvent& key);
    void FollowLifecycle();
    void SetPaused(bool paused);
    void WaitWhilePaused();
    void RedrawWhilePaused();
    void FollowWindowSize();
    void RunFrame(double realSeconds);
    void PaceFrame(SteadyTime frameStart) const;
    void CountPointer();
    void Report(const char* reason);
    void Finish();
    // The debug panel's screenshot button: the picture of the frame being drawn, saved
    // once it is drawn.
    std::string RequestPanelScreenshot();
    void SavePanelScreenshot();

    RunOptions options_;
    SteadyTime started_;
    SdlWindow window_;
    engine::Engine engine_;
    SdlWindowBackend backend_;
    engine::RenderPipeline pipeline_;
    std::optional<SdlPointerInput> pointer_;
    DesktopLifecycle lifecycle_;
    DesktopFrameStats frameStats_;
    DesktopState state_;
    IntRect picture_{-1, -1, -1, -1};
    bool quit_ = false;
    bool paused_ = false;  // what the engine was told
    bool exposed_ = false;
    bool pointerChanged_ = false;
    long long ticks_ = 0;
    std::chrono::steady_clock::duration frameBudget_;
    PointerMapping mapping_;
    // With --debug only; the input goes before the panel it feeds.
    std::unique_ptr<DebugPanelHost> debug_;
    std::optional<SdlDebugPanelInput> debugInput_;
    std::optional<std::filesystem::path> pendingShot_;
};

}  // namespace app
