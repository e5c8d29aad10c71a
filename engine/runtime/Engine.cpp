/*
 * Runs the game frame by frame and brackets the life of the process-wide subsystems. The
 * constructor claims the single engine slot and resets state left from before, Tick walks one
 * frame through its phases, and Quit saves preferences and then tears everything down. Phase hooks
 * run inside Tick through RunHooks, which puts off freeing removed hooks until no hook is running.
 * Once Quit has gone through, Tick and RunFrames do nothing.
 */
#include "engine/runtime/Engine.h"

#include <stdexcept>
#include <utility>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/input/Hover.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Pointer.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    // A constructor can step aside only by throwing, so a release build still refuses so.
    if (!DEEPDROP_ASSERT(g_current == nullptr, "Only one Engine may run at a time"))
        throw std::logic_error("Only one Engine may run at a time");
    // Set only after the check: a refused engine throws before this and its destructor never runs,
    // so the first engine stays current.
    g_current = this;
    Time::Reset();
    Pointer::Reset();
    Keyboard::Reset();
    Hover::Reset();
    Screen::Reset();
    World::Reset();
    Physics::Reset();
    CameraSystem::Reset();
    TweenRunner::KillAll();
    TaskScheduler::Shutdown();
}

Engine::~Engine() {
    // Runs while g_current is still set, so code called during the teardown can still reach this
    // engine.
    Quit();
    g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::Boot(const std::string& sceneName) {
    SceneManager::LoadSceneImmediately(sceneName);
}

PhaseHookId Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    // Ids start at 1, so a zero-initialised PhaseHookId matches no hook.
    PhaseHookId id{nextHookId_++};
    hooks_.push_back(std::make_unique<PhaseHook>(PhaseHook{id, phase, std::move(hook)}));
    return id;
}

void Engine::RemovePhaseHook(PhaseHookId id) {
    for (auto& hook : hooks_) {
        if (hook->id == id && !hook->removed) {
            // Only marked here: erasing could destroy a closure that is still running and shift
            // the indices RunHooks is walking.
            hook->removed = true;
            hooksRemoved_ = true;
            break;
        }
    }
    if (runningHooks_ == 0)
        SweepRemovedHooks();
}

void Engine::RunHooks(FramePhase phase) {
    // Counts nested runs, and lowers the count even when a hook throws; only the outermost run
    // sweeps.
    struct RunningScope {
        Engine& engine;
        explicit RunningScope(Engine& e) : engine(e) { ++engine.runningHooks_; }
        ~RunningScope() {
            if (--engine.runningHooks_ == 0)
                engine.SweepRemovedHooks();
        }
    } scope(*this);
    // Hooks added meanwhile wait for the next time; index, as the vector may grow.
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        PhaseHook& hook = *hooks_[i];
        if (!hook.removed && hook.phase == phase)
            hook.run();
    }
}

void Engine::SweepRemovedHooks() {
    if (!hooksRemoved_)
        return;
    // Cleared before any closure is destroyed, so a removal made by one of those destructors sets
    // the flag afresh and gets its own sweep.
    hooksRemoved_ = false;
    std::vector<std::unique_ptr<PhaseHook>> kept;
    std::vector<std::unique_ptr<PhaseHook>> removed;
    for (auto& hook : hooks_)
        (hook->removed ? removed : kept).push_back(std::move(hook));
    hooks_ = std::move(kept);
    // `removed` dies last: destroying a hook's closure may add or remove hooks.
}

void Engine::Tick(double realSeconds) {
    if (quit_)
        return;
    // A frame inside a frame would run every phase again under the one walking it.
    if (!DEEPDROP_ASSERT(!World::InFrame(),
                         "Engine::Tick was called inside a frame (from a hook, a task or a "
                         "tween); the runner ticks the engine"))
        return;
    World::FrameScope frame;
    // Input comes before Time::BeginFrame, so the pointer is given the number of the coming frame:
    // 42 when the count stands at 41.
    Pointer::BeginFrame(Time::FrameCount() + 1, clock_->Now());
    Keyboard::BeginFrame();
    RunHooks(FramePhase::Input);
    int fixedSteps = Time::BeginFrame(realSeconds, clock_->Now());
    // The step count varies by frame: with 0 the Physics hooks are skipped, with 3 they run three
    // times.
    for (int i = 0; i < fixedSteps; ++i) {
        Time::BeginFixedStep();
        World::RunFixedUpdates();
        Physics::Simulate(Time::FixedDeltaTime());
        RunHooks(FramePhase::Physics);
        Time::EndFixedStep();
    }
    World::RunStarts();
    World::RunUpdates();
    TaskScheduler::Tick();
    TweenRunner::Tick();
    World::RunLateUpdates();
    CameraSystem::Update();
    RunHooks(FramePhase::Camera);
    RunHooks(FramePhase::Render);
    World::ProcessDestroys();
    SceneManager::ProcessLoads();
}

void Engine::RunFrames(int frameCount, double frameSeconds) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    for (int i = 0; i < frameCount && !quit_; ++i) {
        // Advanced before Tick, which reads the clock, so the frame sees its own time. With 0.5
        // seconds, 60 frames move a manual clock by 30 seconds; any other clock is left alone.
        if (manual)
            manual->Advance(frameSeconds);
        Tick(frameSeconds);
    }
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused)
        return;
    // Stored before the callbacks, so a nested call with the same value returns early.
    paused_ = paused;
    World::RunApplicationPause(paused);
}

void Engine::Quit() {
    if (quit_)
        return;
    if (!DEEPDROP_ASSERT(!World::InFrame(),
                         "Engine::Quit was called inside a frame; use RequestQuit, and the "
                         "runner quits after the frame"))
        return;
    // Set before the teardown, so a second Quit, such as the destructor's, returns at once.
    quit_ = true;
    // Progress must reach the disk even if tearing the scenes down goes wrong.
    try {
        PlayerPrefs::Save();
    } catch (const std::exception& e) {
        // Logged and not rethrown: the teardown must go on, and an exception leaving the
        // destructor would end the program.
        Log::Error(e.what());
    }
    // Scenes first: their destruction cancels the waits and tweens bound to them.
    World::Reset();
    Physics::Reset();
    TweenRunner::KillAll();
    TaskScheduler::Shutdown();
    SceneManager::Reset();
}

}  // namespace engine
