#pragma once
// Drives the waits that are checked once per frame (Yield, NextFrame, Delay, WaitUntil,
// WaitWhile) and owns every unfinished task frame so that teardown can free them.
// Main thread only.
//
// Each Tick resumes, in registration order, the waits registered before that Tick
// started whose condition now holds. A wait registered during a Tick (by a coroutine
// the Tick resumed) is first checked by the next Tick, never by the same one.

#include <cstddef>
#include <cstdint>

namespace engine {

namespace detail {
class PolledWait;
class PromiseBase;
}  // namespace detail

class TaskScheduler {
  public:
    // Called by the engine once per frame in the update phase, after components'
    // Update. May be called outside a Tick only (from inside a resumed task it is a
    // broken contract, and a release build does nothing).
    static void Tick();
    // Destroys every unfinished task frame without resuming it; their handles then
    // read Canceled. For engine teardown and tests. May be called outside a Tick only,
    // as Tick.
    static void Shutdown();
    // Unfinished task frames (what Shutdown would destroy).
    static std::size_t PendingCount();
    // Waits that Tick currently checks.
    static std::size_t PolledWaitCount();
};

namespace detail {
// For the waits and the promise; not for game code.
void SchedulePoll(PolledWait& wait);
void CancelPoll(PolledWait& wait);
void AddPendingFrame(PromiseBase& promise);
void RemovePendingFrame(PromiseBase& promise);
}  // namespace detail

}  // namespace engine
