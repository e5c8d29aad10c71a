#pragma once
// One frame of the game, in a fixed order:
//   input -> time -> fixed steps (FixedUpdate, physics, contacts) -> Start for new
//   components -> Update -> task resumption -> tweens -> LateUpdate -> camera ->
//   render -> deferred destroys and scene activation.
// The same Engine runs windowed and headless; the runner picks the clock and backends.
// Starting an Engine resets the process-wide state (time, pointer, screen size, scenes):
// a runner sets the pointer's source and the screen size after constructing it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Clock.h"

namespace engine {

enum class FramePhase { Input, Physics, Camera, Render };

class Engine {
  public:
    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process, or nullptr.
    static Engine* Current();

    // Builds the named registered scene at once (the boot scene is build index 0).
    void Boot(const std::string& sceneName);
    // Runs one frame that took realSeconds of wall time.
    void Tick(double realSeconds);
    // Advances a manual clock by frameSeconds and ticks, frameCount times.
    void RunFrames(int frameCount, double frameSeconds);

    void SetApplicationPaused(bool paused);
    // Saves the preference store and tears every scene down. Called once by the
    // destructor if not before.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Subsystems outside the scene graph (input, physics, camera, renderer) plug in here.
    void AddPhaseHook(FramePhase phase, std::function<void()> hook);

    Clock& GetClock() { return *clock_; }

  private:
    void RunHooks(FramePhase phase);

    std::unique_ptr<Clock> clock_;
    std::vector<std::pair<FramePhase, std::function<void()>>> hooks_;
    bool quit_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine
