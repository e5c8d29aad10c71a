#include "engine/tasks/TaskScheduler.h"

#include "engine/core/Assert.h"
#include "engine/tasks/PolledWait.h"
#include "engine/tasks/TaskPromise.h"

namespace engine {

namespace {
struct SchedulerState {
    detail::HookList pendingFrames;
    detail::HookList polledWaits;  // in registration order
    std::uint64_t nextSequence = 0;
    bool ticking = false;
};
// Trivially destructible, so frames still pending at exit never touch a dead list.
SchedulerState g_scheduler;
}  // namespace

void TaskScheduler::Tick() {
    if (!DEEPDROP_ASSERT(!g_scheduler.ticking,
                         "TaskScheduler::Tick was called from inside a resumed task; the "
                         "engine ticks it once per frame"))
        return;
    struct TickScope {
        TickScope() {
            g_scheduler.ticking = true;
            g_scheduler.polledWaits.BeginWalk();
        }
        ~TickScope() {
            g_scheduler.polledWaits.EndWalk();
            g_scheduler.ticking = false;
        }
    } scope;
    const std::uint64_t registeredBefore = g_scheduler.nextSequence;
    while (detail::ListHook* hook = g_scheduler.polledWaits.WalkNext()) {
        auto& wait = static_cast<detail::PolledWait&>(*hook);
        if (wait.sequence >= registeredBefore)
            break;
        wait.Poll();  // may resume a coroutine that adds or removes any wait
    }
}

void TaskScheduler::Shutdown() {
    // From inside a task it would destroy the frame that is running, and the walk's.
    if (!DEEPDROP_ASSERT(!g_scheduler.ticking,
                         "TaskScheduler::Shutdown was called from inside a resumed task"))
        return;
    // Destroying a frame runs its destructors, which may detach or even start tasks:
    // keep going until nothing is left.
    while (detail::ListHook* hook = g_scheduler.pendingFrames.Front()) {
        auto& promise = static_cast<detail::PromiseBase&>(*hook);
        g_scheduler.pendingFrames.Remove(promise);
        promise.DestroyFrame();
    }
    // What is left belongs to coroutines of other kinds; their frames are not ours.
    while (detail::ListHook* hook = g_scheduler.polledWaits.Front())
        g_scheduler.polledWaits.Remove(*hook);
}

std::size_t TaskScheduler::PendingCount() {
    return g_scheduler.pendingFrames.Size();
}

std::size_t TaskScheduler::PolledWaitCount() {
    return g_scheduler.polledWaits.Size();
}

namespace detail {

void SchedulePoll(PolledWait& wait) {
    wait.sequence = g_scheduler.nextSequence++;
    g_scheduler.polledWaits.PushBack(wait);
}

void CancelPoll(PolledWait& wait) {
    g_scheduler.polledWaits.Remove(wait);
}

void AddPendingFrame(PromiseBase& promise) {
    g_scheduler.pendingFrames.PushBack(promise);
}

void RemovePendingFrame(PromiseBase& promise) {
    g_scheduler.pendingFrames.Remove(promise);
}

}  // namespace detail
}  // namespace engine
