/*
 * Runs the game in a desktop window, from boot to exit. Each turn of the loop handles the waiting
 * events, then either waits while paused or ticks the engine once, and the engine's phase hooks
 * count presses and draw the picture. Events only set flags and window state; the loop acts on
 * them between frames. Pausing, window size, frame pacing, screenshots and the optional state
 * lines are handled around that tick.
 */
#include "app/DesktopGame.h"

#include <algorithm>
#include <thread>

#include "app/DesktopSignals.h"
#include "app/DesktopSound.h"
#include "app/WindowPrefs.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Pointer.h"
#include "engine/prefs/DataDir.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFirstFrameSeconds = 1.0 / 60.0;
// How often the loop looks for events while the game is in the background.
constexpr int kPausedWaitMs = 100;
constexpr long long kReportEveryFrames = 60;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

DesktopGame::DesktopGame(const RunOptions& options, const WindowPlacement& placement,
                         SteadyTime started)
    : options_(options),
      started_(started),
      window_("Deepdrop", placement),
      engine_(std::make_unique<engine::SystemClock>()),
      backend_(window_.Renderer()),
      pipeline_(backend_) {
    // The engine resets the pointer and the screen when it starts: set them after it.
    auto events = std::make_unique<engine::EventPointer>();
    // The reference is taken before the unique_ptr is moved away; pointer_ goes on feeding this
    // same object, with or without the panel's filter around it.
    engine::EventPointer& pointer = *events;
    if (options.debug) {
        // The panel starts hidden: F1 or ` shows it.
        debug_ = std::make_unique<DebugPanelHost>(engine_, pipeline_, frameStats_);
        debug_->Panel().SetScreenshotAction([this] { return RequestPanelScreenshot(); });
        debugInput_.emplace(window_.Handle(), debug_->Panel());
        engine::Pointer::SetSource(debug_->Panel().FilterPointer(std::move(events)));
    } else {
        engine::Pointer::SetSource(std::move(events));
    }
    pointer_.emplace(pointer);
    pipeline_.SetUiSource(
        [](engine::UiDrawList& items) { engine::Canvas::CollectDrawItems(items); });
    engine_.AddPhaseHook(engine::FramePhase::Input, [this] { CountPointer(); });
    // Saving follows drawing in the same hook, since a requested picture exists only after the
    // frame is rendered.
    engine_.AddPhaseHook(engine::FramePhase::Render, [this] {
        pipeline_.RenderFrame();
        SavePanelScreenshot();
    });
    // With vsync the present waits for the display; the cap keeps the pace when it does not.
    frameBudget_ = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::clamp(window_.RefreshRate(), 30, 240)));
    // FollowWindowSize uses pointer_, so it can run only after the emplace above.
    state_.soundEnabled = options.sound;
    FollowWindowSize();
    engine::Device::SetActivityExists(true);
}

DesktopGame::~DesktopGame() {
    engine::Device::SetActivityExists(false);
}

// Runs in the input phase. The flag makes Run write a report after this frame.
void DesktopGame::CountPointer() {
    if (engine::Pointer::Began()) {
        ++state_.presses;
        pointerChanged_ = true;
    }
    if (engine::Pointer::Ended()) {
        ++state_.releases;
        pointerChanged_ = true;
    }
}

void DesktopGame::FollowWindowSize() {
    const IntRect picture = backend_.Picture();
    const IntRect bounds = window_.Bounds();
    const engine::OutputSize output = backend_.RendererOutput();
    // The mapping is refreshed on each call, because the window or output can change while the
    // picture rectangle stays equal. The game's screen size is set only when the picture changes.
    mapping_ = {bounds.width, bounds.height, output.width, output.height, picture};
    pointer_->SetMapping(mapping_);
    if (picture == picture_)
        return;
    picture_ = picture;
    engine::Screen::SetSize(picture.width, picture.height);
}

void DesktopGame::FollowLifecycle() {
    // A window being mapped comes and goes before its first frame: the game starts
    // running and only pauses for what happens once it is up.
    if (ticks_ == 0 || lifecycle_.Paused() == paused_)
        return;
    SetPaused(lifecycle_.Paused());
}

void DesktopGame::SetPaused(bool paused) {
    // Set before Report, which copies it. A held press is released on pausing, as its real release
    // may happen while the game is away.
    paused_ = paused;
    if (paused)
        pointer_->Release();
    PauseDesktopSound(paused);
    engine_.SetApplicationPaused(paused);
    Report(paused ? "pause" : "resume");
}

void DesktopGame::HandleKey(const SDL_KeyboardEvent& key) {
    // A held key repeats, which would flip full screen back and forth.
    if (key.repeat)
        return;
    const SDL_Keycode sym = key.keysym.sym;
    const bool altEnter =
        (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
    if (sym == SDLK_F11 || altEnter) {
        window_.ToggleFullscreen();
        FollowWindowSize();
    }
}

void DesktopGame::HandleEvent(const SDL_Event& event) {
    // The order matters: the debug input sees an event first and can keep it from the game. Window
    // events go on to the switch even when the pointer has handled them, because size, focus and
    // closing are followed there.
    if (debugInput_ && debugInput_->Handle(event, mapping_))
        return;
    if (pointer_->Handle(event) && event.type != SDL_WINDOWEVENT)
        return;
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != window_.Id())
                break;
            window_.Track(event.window);
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                quit_ = true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                exposed_ = true;
            lifecycle_.Handle(event.window);
            break;
        // After a reset the drawn picture may be lost, so it is treated like an exposed window and
        // redrawn even while paused.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            exposed_ = true;
            break;
        default:
            break;
    }
}

void DesktopGame::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    if (QuitSignalled())
        quit_ = true;
    // Checked after the queue is empty, so focus lost and regained within one batch causes no
    // pause.
    FollowLifecycle();
}

void DesktopGame::RedrawWhilePaused() {
    // The world stands still; only the picture is drawn again for a window that shows.
    if (window_.IsMinimised())
        return;
    FollowWindowSize();
    engine::World::FrameScope frame;
    pipeline_.RenderFrame();
}

void DesktopGame::WaitWhilePaused() {
    // Sleeps in SDL until something happens: no core spins while in the background.
    SDL_Event event;
    // The wait takes the event off the queue, so it must be handled here; PumpEvents sees only the
    // ones behind it. The timeout lets a quit signal be noticed without any event.
    if (SDL_WaitEventTimeout(&event, kPausedWaitMs))
        HandleEvent(event);
    PumpEvents();
    // PumpEvents may have resumed the game, in which case the next normal frame draws the picture.
    if (exposed_ && paused_) {
        exposed_ = false;
        RedrawWhilePaused();
    }
}

void DesktopGame::RunFrame(double realSeconds) {
    FollowWindowSize();
    // ticks_ counts finished frames: with --frames 1 it is 0 here, and 0 + 1 >= 1 marks the last
    // one. The capture must be asked for before the tick that draws it.
    const bool last = options_.frames >= 0 && ticks_ + 1 >= options_.frames;
    if (last && options_.screenshot)
        backend_.CaptureNextFrame();
    const Clock::time_point workStart = Clock::now();
    engine_.Tick(realSeconds);
    ++ticks_;
    // A skipped picture would enter the statistics as an unusually short frame. A firstFrameMs of
    // 0 means that no picture has been shown yet.
    if (!pipeline_.LastFrame().skipped) {
        frameStats_.Add(Milliseconds(Clock::now() - workStart));
        if (state_.firstFrameMs == 0)
            state_.firstFrameMs = Milliseconds(Clock::now() - started_);
    }
    exposed_ = false;
}

void DesktopGame::PaceFrame(SteadyTime frameStart) const {
    // Counted from the frame's start, so only the rest of the budget is slept: at 60 Hz, 10 ms of
    // work leaves about 6.7 ms. A late frame does not sleep, and its delay is not made up later.
    const SteadyTime next = frameStart + frameBudget_;
    if (Clock::now() < next)
        std::this_thread::sleep_until(next);
}

void DesktopGame::Report(const char* reason) {
    if (!options_.reportState)
        return;
    // state_ lives between reports: the press counts and the first frame's time carry over, while
    // the fields below are read afresh.
    state_.reason = reason;
    state_.frame = ticks_;
    state_.seconds = Milliseconds(Clock::now() - started_) / 1000.0;
    state_.scene = engine::SceneManager::GetActiveScene().name;
    state_.paused = paused_;
    state_.focused = lifecycle_.Focused();
    state_.minimised = window_.IsMinimised();
    state_.fullscreen = window_.IsFullscreen();
    state_.window = window_.Bounds();
    state_.picture = backend_.Picture();
    state_.pointerDown = engine::Pointer::IsDown();
    state_.pointerX = engine::Pointer::Position().x;
    state_.pointerY = engine::Pointer::Position().y;
    state_.soundDevice = options_.sound && DesktopSoundHasDevice();
    WriteStateReport(state_, frameStats_);
}

std::string DesktopGame::RequestPanelScreenshot() {
    std::filesystem::path folder;
    try {
        folder = engine::ResolveDataDir(options_.dataDir) / "screenshots";
        std::filesystem::create_directories(folder);
    } catch (const std::exception& e) {
        return std::string("No screenshot: ") + e.what();
    }
    // Set only once the folder exists, so a failure leaves nothing pending. The file is written
    // later, after the next render.
    pendingShot_ = DebugPanelHost::ScreenshotFile(folder);
    backend_.CaptureNextFrame();
    return "Writing " + pendingShot_->string();
}

void DesktopGame::SavePanelScreenshot() {
    if (!pendingShot_ || !debug_)
        return;
    std::string message;
    try {
        engine::SaveScreenshot(backend_, *pendingShot_);
        message = "Saved " + pendingShot_->string();
        engine::Log::Message("Screenshot saved: " + pendingShot_->string());
    } catch (const std::exception& e) {
        message = std::string("No screenshot: ") + e.what();
        engine::Log::Error(message);
    }
    // Cleared after a failure too, otherwise the save would be tried again on each frame.
    pendingShot_.reset();
    debug_->Panel().SetScreenshotMessage(std::move(message));
}

void DesktopGame::Finish() {
    pointer_->Release();
    if (options_.screenshot)
        engine::SaveScreenshot(backend_, *options_.screenshot);
    // Must come before Quit, which saves the store. The windowed bounds are kept, not the full
    // screen ones, so leaving full screen in a later run has a size to return to.
    StoreWindow({window_.WindowedBounds(), window_.IsFullscreen()});
    Report("exit");
    // Saves the preference store (the window's placement with the game's progress).
    engine_.Quit();
}

int DesktopGame::Run(const std::string& scene) {
    engine_.Boot(scene);
    SteadyTime previous = Clock::now();
    bool first = true;
    while (true) {
        const SteadyTime frameStart = Clock::now();
        PumpEvents();
        // Tested before the tick, so --frames 0 boots the scene and runs no frame.
        if (quit_ || engine_.QuitRequested() || (options_.frames >= 0 && ticks_ >= options_.frames))
            break;
        if (paused_) {
            WaitWhilePaused();
            previous = Clock::now();  // the time away is not game time
            continue;
        }
        // The first frame has no earlier one to measure from, so it gets a fixed step of 1/60 s.
        const double realSeconds =
            first ? kFirstFrameSeconds
                  : std::chrono::duration<double>(frameStart - previous).count();
        previous = frameStart;
        RunFrame(realSeconds);
        // One report at most per frame: "start" goes before "pointer", and "pointer" before the
        // "tick" written every 60 frames.
        if (first || pointerChanged_ || ticks_ % kReportEveryFrames == 0)
            Report(first ? "start" : pointerChanged_ ? "pointer" : "tick");
        first = false;
        pointerChanged_ = false;
        // Leaves at once after the last frame instead of sleeping out its budget.
        if (options_.frames >= 0 && ticks_ >= options_.frames)
            break;
        PaceFrame(frameStart);
    }
    Finish();
    return 0;
}

}  // namespace app
