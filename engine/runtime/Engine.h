#pragma once
// One frame of the game, in a fixed order:
//   input -> time -> fixed steps (FixedUpdate, physics, contacts) -> Start for new
//   components -> Update -> task resumption -> tweens -> LateUpdate -> camera ->
//   render -> deferred destroys and scene activation.
// The same Engine runs windowed and headless; the runner picks the clock and backends.
// Starting an Engine resets the process-wide state (time, pointer, keys, hover, screen
// size, scenes): a runner sets the pointer's source and the screen size after
// constructing it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Clock.h"

namespace engine {

enum class FramePhase { Input, Physics, Camera, Render };

// Names one phase hook, for RemovePhaseHook.
enum class PhaseHookId : std::uint64_t {};

class Engine {
  public:
    // May be made while no other Engine lives (a second one is a broken contract; a
    // release build throws std::logic_error).
    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process, or nullptr.
    static Engine* Current();

    // Builds the named registered scene at once (the boot scene is build index 0). May be
    // called when SceneManager::LoadSceneImmediately may: outside a frame and its hooks.
    void Boot(const std::string& sceneName);
    // Runs one frame that took realSeconds of wall time. May be called outside a frame
    // only (by the runner; from a hook, a task or a tween it is a broken contract).
    void Tick(double realSeconds);
    // Advances a manual clock by frameSeconds and ticks, frameCount times. May be called
    // when Tick may.
    void RunFrames(int frameCount, double frameSeconds);

    void SetApplicationPaused(bool paused);
    // Saves the preference store and tears every scene down. Called once by the
    // destructor if not before. May be called outside a frame only; inside one, call
    // RequestQuit and let the runner quit.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Subsystems outside the scene graph (input, physics, camera, renderer) plug in here.
    // Hooks of a phase run in the order they were added. Both calls are safe from inside
    // any hook, the hook itself included: a hook added while hooks run first runs the
    // next time its phase comes; a removed one never runs again. A subsystem that shuts
    // down removes its hook with the id it was given.
    PhaseHookId AddPhaseHook(FramePhase phase, std::function<void()> hook);
    // Does nothing for an id that was removed already or is not this engine's.
    void RemovePhaseHook(PhaseHookId id);

    Clock& GetClock() { return *clock_; }

  private:
    struct PhaseHook {
        PhaseHookId id;
        FramePhase phase;
        std::function<void()> run;
        bool removed = false;
    };
    void RunHooks(FramePhase phase);
    void SweepRemovedHooks();

    std::unique_ptr<Clock> clock_;
    // Held by pointer: a hook may add hooks while it runs, and must not move meanwhile.
    std::vector<std::unique_ptr<PhaseHook>> hooks_;
    std::uint64_t nextHookId_ = 1;
    int runningHooks_ = 0;
    bool hooksRemoved_ = false;
    bool quit_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine
