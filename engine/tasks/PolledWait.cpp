/*
 * Completes a wait at once if Begin allows it, otherwise has the scheduler poll it.
 */
#include "engine/tasks/PolledWait.h"

#include "engine/tasks/TaskScheduler.h"

namespace engine::detail {

void PolledWait::StartListening() {
    if (Begin())
        Complete();
    else
        SchedulePoll(*this);
}

void PolledWait::Poll() {
    bool due = false;
    try {
        due = IsDue();
    } catch (...) {
        Fail(std::current_exception());
        return;
    }
    // Comes last: completing may resume the coroutine and destroy this wait.
    if (due)
        Complete();
}

}  // namespace engine::detail
