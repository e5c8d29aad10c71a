/*
 * Checks that Shutdown frees pending coroutine frames without resuming them: their locals are
 * destroyed, kept handles read Canceled and the scheduler's counts return to zero. The tests cover
 * each wait kind, chains of tasks awaiting one another, tasks started during Shutdown and use of
 * the scheduler afterwards. The last test checks that Shutdown and Tick refuse to run from inside
 * a resumed task.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TaskFixture.h"
#include "WaitKinds.h"
#include "engine/tasks/Coroutines.h"

namespace engine {
namespace {

using testing::AllWaitKinds;
using testing::Name;
using testing::Waiter;
using testing::WaitKind;
using testing::WaitSources;
using Lines = std::vector<std::string>;

class ShutdownTest : public testing::TaskFixture {};

// Counts its own destruction, to show a frame's locals were destroyed.
struct Local {
    explicit Local(int& destroyed) : destroyed_(destroyed) {}
    ~Local() { ++destroyed_; }
    int& destroyed_;
};

Task<> HoldLocalWhileWaiting(Waiter& waiter, WaitKind kind, WaitSources& sources, int& destroyed) {
    // The local lives in a frame that waits for another task, so its destruction shows that
    // awaiting frames are freed as well as the ones they await.
    Local local(destroyed);
    co_await waiter.WaitOnce({kind, {}}, sources);
}

TEST_F(ShutdownTest, DestroysPendingFramesOfEveryWaitKindWithoutResumingThem) {
    Lines log;
    WaitSources sources;
    // An immortal waiter offers no destroy token, which leaves Shutdown as the only thing that
    // ends these waits.
    Waiter waiter(log, Waiter::Lifetime::Immortal);
    int destroyed = 0;
    std::vector<Task<>> kept;
    for (WaitKind kind : AllWaitKinds()) {
        // Only one task may await the never-ending task at a time.
        if (kind != WaitKind::Task)
            HoldLocalWhileWaiting(waiter, kind, sources, destroyed).Forget();
        kept.push_back(waiter.WaitOnce({kind, {}}, sources));
    }
    // Each forgotten holder adds itself and the WaitOnce it awaits, on top of the kept tasks, so
    // the count exceeds the number of kinds.
    EXPECT_GT(TaskScheduler::PendingCount(), AllWaitKinds().size());

    TaskScheduler::Shutdown();
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
    EXPECT_EQ(TaskScheduler::PolledWaitCount(), 0u);
    EXPECT_FALSE(sources.values.HasObservers());
    // Of the eight kinds, Task got no holder, so seven locals are destroyed.
    EXPECT_EQ(destroyed, static_cast<int>(AllWaitKinds().size()) - 1);
    // WaitOnce logs both when its wait ends and when it is cancelled, so an empty log means no
    // frame was resumed, not even with an exception.
    EXPECT_TRUE(log.empty());
    for (const auto& task : kept)
        EXPECT_EQ(task.Status(), TaskStatus::Canceled);

    Frame();
    sources.values.OnNext(1);
    EXPECT_TRUE(log.empty());
}

Task<int> Innermost() {
    co_await Delay(1000.0);
    co_return 1;
}

Task<int> Middle(Task<int>& inner) {
    co_return co_await inner + 1;
}

Task<int> Outer(Task<int>& inner) {
    co_return co_await Middle(inner) + 1;
}

TEST_F(ShutdownTest, ChainsOfAwaitingTasksAreFreedInWhateverOrder) {
    Task<int> inner = Innermost();
    // The two chains differ in who holds them: here the outer task is forgotten and only the
    // innermost has a handle outside, while the second chain is held at both ends.
    Outer(inner).Forget();
    Task<int> second = Innermost();
    Task<int> heldOuter = Outer(second);
    // Innermost, Middle and Outer are all unfinished in each of the two chains: 3 + 3.
    EXPECT_EQ(TaskScheduler::PendingCount(), 6u);

    TaskScheduler::Shutdown();
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
    EXPECT_EQ(inner.Status(), TaskStatus::Canceled);
    EXPECT_EQ(heldOuter.Status(), TaskStatus::Canceled);
    EXPECT_THROW(heldOuter.Result(), OperationCanceledException);
}

Task<> SleepForever() {
    co_await Delay(1000.0);
}

// Starts another task when destroyed: Shutdown must free that one too.
struct Spawner {
    // Runs while Shutdown is destroying the frame that holds it, so a new pending task appears in
    // the middle of that work.
    ~Spawner() { SleepForever().Forget(); }
};

Task<> HoldSpawner() {
    Spawner spawner;
    co_await Delay(1000.0);
}

TEST_F(ShutdownTest, TasksStartedWhileShuttingDownAreFreedToo) {
    HoldSpawner().Forget();
    TaskScheduler::Shutdown();
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

Task<int> Soon() {
    co_await Delay(0.5);
    co_return 2;
}

TEST_F(ShutdownTest, SchedulerWorksAgainAfterShutdown) {
    Task<int> pending = Innermost();
    // Called with a task still pending, so the scheduler has something to clear before it is used
    // again.
    TaskScheduler::Shutdown();
    Task<int> task = Soon();
    // One frame gives 0.3 s, short of the 0.5 s delay; the second gives 0.6 and the task ends.
    Frame(0.3);
    Frame(0.3);
    EXPECT_EQ(task.Result(), 2);
}

using ShutdownDeathTest = ShutdownTest;

Task<> CallAfterAYield(void (*call)()) {
    // Without this wait the call would run while the task was being started from the test, outside
    // any Tick.
    co_await Yield();
    call();
}

// From inside a task, Shutdown destroyed the very frame that called it, and a nested
// Tick walked the list the outer one was walking. A release build does nothing.
TEST_F(ShutdownDeathTest, TheSchedulerIsDrivenOnlyFromOutsideItsTasks) {
    // In this style the child process runs the test afresh from the start and does not continue
    // from a fork of the current state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        void (*call)();
        const char* says;
    };
    const Case cases[] = {
        {"Shutdown", &TaskScheduler::Shutdown,
         "TaskScheduler::Shutdown was called from inside a resumed task"},
        {"Tick", &TaskScheduler::Tick, "TaskScheduler::Tick was called from inside a resumed task"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task<> task = CallAfterAYield(c.call);
        EXPECT_DEBUG_DEATH(Frame(), c.says);
        // In a debug build the Frame above ran in the child process, so here the task is still
        // waiting in its Yield.
        TaskScheduler::Shutdown();  // the next case starts with no task of this one
    }
}

}  // namespace
}  // namespace engine
