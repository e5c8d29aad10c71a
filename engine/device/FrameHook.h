#pragma once
// A per-frame update that a platform service (audio, haptics) attaches to whichever
// engine is running, at most once per engine. This is the one place such services hook
// into the frame.
//
// Ensure() is cheap and may be called often: it attaches the update to
// Engine::Current() unless it is already attached to that engine (the attachment ends
// with the engine that holds it). Without a running engine it does nothing. Destroying
// the FrameHook takes its update out of the engine that still holds it.

#include <functional>
#include <memory>

#include "engine/runtime/Engine.h"

namespace engine {

class FrameHook {
  public:
    FrameHook(FramePhase phase, std::function<void()> update);
    ~FrameHook();
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

    void Ensure();
    bool IsAttached() const { return !attachment_.expired(); }

  private:
    FramePhase phase_;
    std::function<void()> update_;
    // Shared with the hook the engine holds, so it expires when that engine goes.
    std::weak_ptr<const void> attachment_;
    Engine* engine_ = nullptr;
    PhaseHookId id_{};
};

}  // namespace engine
