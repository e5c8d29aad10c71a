/*
 * Runs the engine without a window for a set number of frames with a fixed time step, and hands
 * developer tools to their commands. RunHeadless installs the process-wide services, then joins
 * engine, pipeline and backend through two phase hooks: the one on Input stamps the start of the
 * frame, the one on Render draws it, saves pictures and records the time taken. The hooks refer to
 * RunHeadless's locals, so no frame may run once those are gone. A picture that fails inside a
 * frame is remembered and reported after the loop.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/AdServices.h"
#include "app/BalanceCommand.h"
#include "app/DebugPanelHost.h"
#include "app/DesktopAssets.h"
#include "app/DesktopFrameStats.h"
#include "app/DesktopSignals.h"
#include "app/PlayCommand.h"
#include "app/StageCommand.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/ImageIO.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/scenes/DebugTools.h"
#include "game/scenes/GameScenes.h"

namespace app {

namespace {
// The game time given to each frame, however long the frame takes to compute: 120 frames are two
// seconds on the manual clock.
constexpr double kFrameSeconds = 1.0 / 60.0;

std::filesystem::path InstallPreferenceStore(const RunOptions& options) {
    auto folder = engine::ResolveDataDir(options.dataDir);
    engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePreferenceStore>(
        folder / engine::SqlitePreferenceStore::kFileName));
    return folder;
}

// Pictures are only drawn when someone will look at them; otherwise the frames are
// still built, against a backend that draws nothing.
std::unique_ptr<engine::RenderBackend> MakeBackend(const RunOptions& options) {
    if (options.screenshot || options.screenshotEvery > 0)
        return engine::SdlRenderBackend::CreateSoftware(options.width, options.height);
    return std::make_unique<engine::NullRenderBackend>(
        engine::OutputSize{options.width, options.height});
}

// The debug panel's screenshot button, headless: the picture of the frame being drawn,
// saved once it is drawn.
class HeadlessScreenshots {
  public:
    HeadlessScreenshots(const RunOptions& options, engine::RenderBackend& backend)
        : options_(options), backend_(backend) {}

    // Only chooses the file and remembers it, since the frame is still being drawn; SavePending
    // writes it. A second request before then replaces the first, so one frame gives at most one
    // panel picture. On failure the text for the panel says why.
    std::string Request() {
        try {
            const auto folder = engine::ResolveDataDir(options_.dataDir) / "screenshots";
            std::filesystem::create_directories(folder);
            pending_ = DebugPanelHost::ScreenshotFile(folder);
        } catch (const std::exception& e) {
            return std::string("No screenshot: ") + e.what();
        }
        return "Writing " + pending_->string();
    }
    // After the frame is drawn; returns what the panel then says, or nothing.
    std::optional<std::string> SavePending() {
        if (!pending_)
            return std::nullopt;
        std::string message;
        try {
            engine::SaveScreenshot(backend_, *pending_);
            message = "Saved " + pending_->string();
        } catch (const std::exception& e) {
            message = std::string("No screenshot: ") + e.what();
        }
        // Cleared after a failure too, so a picture that cannot be written gives one message and
        // is not tried again on each later frame.
        pending_.reset();
        return message;
    }

  private:
    const RunOptions& options_;
    engine::RenderBackend& backend_;
    std::optional<std::filesystem::path> pending_;
};

// Pads the number to five digits, so frame 60 becomes frame_00060.png and the names sort in frame
// order up to 99999.
std::filesystem::path EveryFrameFile(const RunOptions& options, long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05ld.png", frame);
    return std::filesystem::path(options.screenshotDir) / name;
}
}  // namespace

int RunHeadless(const RunOptions& options) {
    try {
        if (options.seed)
            engine::Random::SetSeed(*options.seed);
        LocateDesktopAssets();  // an installed program's assets too
        InstallAdServices(InstallPreferenceStore(options));
        Scenes::RegisterGameScenes();
        Scripts::Localization::LocalizationDatabase::Startup(options.language);
        std::string scene =
            options.scene.empty() ? engine::SceneRegistry::NameAt(0) : options.scene;
        if (!engine::SceneRegistry::Has(scene)) {
            std::cerr << "deepdrop: " << UnknownSceneMessage(scene) << "\n";
            return 2;
        }
        // Made once before any frame runs; a folder that cannot be created throws to the outer
        // catch and ends the run with 1.
        if (options.screenshotEvery > 0)
            std::filesystem::create_directories(options.screenshotDir);
        if (options.debug)
            Scenes::EnableDebugTools();
        engine::Engine engine(std::make_unique<engine::ManualClock>());
        engine::Screen::SetSize(options.width, options.height);
        engine::Device::SetActivityExists(true);
        auto backend = MakeBackend(options);
        engine::RenderPipeline pipeline(*backend);
        pipeline.SetUiSource(
            [](engine::UiDrawList& items) { engine::Canvas::CollectDrawItems(items); });
        // Frame work in wall time, for the debug panel's engine page.
        DesktopFrameStats frames;
        std::chrono::steady_clock::time_point frameStart;
        // The measured time runs from this phase to the end of the Render hook; work outside that
        // stretch is not counted.
        engine.AddPhaseHook(engine::FramePhase::Input,
                            [&] { frameStart = std::chrono::steady_clock::now(); });
        HeadlessScreenshots panelShots(options, *backend);
        std::unique_ptr<DebugPanelHost> debug;
        if (options.debug) {
            // No keyboard to open it with: shown from the start.
            debug = std::make_unique<DebugPanelHost>(engine, pipeline, frames);
            debug->Panel().SetScreenshotAction([&] { return panelShots.Request(); });
            debug->Panel().SetShown(true);
        }
        long drawn = 0;
        // A picture that cannot be written (a full disk) ends the run with exit 1 after
        // the frame: thrown out of the frame it would leave the engine mid-frame.
        std::string shotFailure;
        engine.AddPhaseHook(engine::FramePhase::Render, [&] {
            pipeline.RenderFrame();
            ++drawn;
            // The count starts at 1, so with screenshotEvery at 10 the first picture is of frame
            // 10. The test for more than 0 must come first, as it keeps the remainder from
            // dividing by zero.
            if (options.screenshotEvery > 0 && drawn % options.screenshotEvery == 0 &&
                shotFailure.empty()) {
                try {
                    engine::SaveScreenshot(*backend, EveryFrameFile(options, drawn));
                } catch (const engine::ImageError& e) {
                    shotFailure = e.what();
                    // Lets this frame finish; the loop sees the request before it starts the next
                    // one. The text in shotFailure also stops further numbered pictures and the
                    // final one.
                    engine.RequestQuit();
                }
            }
            // Has to follow RenderFrame, so that the picture shows the finished frame.
            if (auto message = panelShots.SavePending(); message && debug)
                debug->Panel().SetScreenshotMessage(std::move(*message));
            // Added last, so the time includes drawing and any pictures written in this frame.
            frames.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 frameStart)
                           .count());
        });
        engine.Boot(scene);
        for (int frame = 0; frame < options.frames; ++frame) {
            // Looked at before each frame, so a quit asked for during Boot runs no frames at all.
            if (engine.QuitRequested() || QuitSignalled())
                break;
            engine.RunFrames(1, kFrameSeconds);
        }
        // A game that quits by itself still gets its final picture; a quit signal or an earlier
        // failed picture skips it.
        if (options.screenshot && shotFailure.empty() && !QuitSignalled()) {
            try {
                engine::SaveScreenshot(*backend, *options.screenshot);
            } catch (const engine::ImageError& e) {
                shotFailure = e.what();
            }
        }
        // The panel host was built on the engine, the pipeline and the frame statistics, so it
        // goes while all three are still there and before the engine quits.
        debug.reset();
        engine.Quit();
        // Left until the engine has quit, so a failed picture changes the exit code but does not
        // skip the shutdown.
        if (!shotFailure.empty()) {
            std::cerr << "deepdrop: " << shotFailure << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "deepdrop: " << e.what() << "\n";
        return 1;
    }
}

// The name must match exactly. The tool gets the arguments unchanged and its own exit code is
// passed on; an unknown name gives 2.
int RunTool(const std::string& tool, const std::vector<std::string>& args) {
    if (tool == "stage")
        return RunStageCommand(args);
    if (tool == "play")
        return RunPlayCommand(args);
    if (tool == "balance")
        return RunBalanceCommand(args);
    std::cerr << "deepdrop: unknown tool \"" << tool << "\"\n";
    return 2;
}

}  // namespace app
