/*
 * Pins the contract of Task: it runs in its caller until the first wait that is not ready, keeps
 * its value or exception for Result, and resumes its awaiter when it ends. Small coroutines
 * produce the different endings, and the tests drive them with Frame or by firing a Subject.
 * Result may be read only once the task has ended, so tests first advance time, fire the value or
 * start a task that needs no wait.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TaskFixture.h"
#include "engine/core/Log.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Coroutines.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class TaskTest : public testing::TaskFixture {};

Task<> LogAroundYield(Lines& log) {
    log.push_back("before wait");
    co_await Yield();
    log.push_back("after wait");
}

TEST_F(TaskTest, RunsEagerlyUpToTheFirstRealWait) {
    Lines log;
    Task<> task = LogAroundYield(log);
    EXPECT_EQ(log, Lines{"before wait"});
    EXPECT_EQ(task.Status(), TaskStatus::Running);
    EXPECT_FALSE(task.IsCompleted());

    Frame();
    EXPECT_EQ(log, (Lines{"before wait", "after wait"}));
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
}

Task<int> Ready(int value) {
    co_return value;
}

Task<int> AwaitReady(Lines& log) {
    Task<int> ready = Ready(4);
    // Ready has no wait, so it has finished before its handle comes back.
    log.push_back(ready.IsCompleted() ? "inner done" : "inner running");
    int value = co_await ready;
    log.push_back("continued");
    co_return value * 10;
}

TEST_F(TaskTest, AwaitingACompletedTaskContinuesSynchronously) {
    Lines log;
    Task<int> outer = AwaitReady(log);
    // No Frame was run: awaiting a finished task does not suspend, so both lines are logged during
    // the call.
    EXPECT_EQ(log, (Lines{"inner done", "continued"}));
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.Result(), 40);
}

Task<int> NextValue(Subject<int>& values) {
    co_return co_await FirstValue(values);
}

Task<int> PlusOne(Subject<int>& values) {
    co_return co_await NextValue(values) + 1;
}

TEST_F(TaskTest, AwaiterResumesWithTheValueWhenTheTaskEnds) {
    Subject<int> values;
    Task<int> task = PlusOne(values);
    EXPECT_FALSE(task.IsCompleted());
    // The value travels up within this call and without a Tick: NextValue returns 41, PlusOne
    // resumes and returns 42.
    values.OnNext(41);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
}

enum class Ending { Return, Throw, Cancel };

Task<int> EndAfterYield(Ending ending) {
    co_await Yield();
    if (ending == Ending::Throw)
        throw std::runtime_error("cave-in");
    if (ending == Ending::Cancel)
        throw OperationCanceledException();
    co_return 7;
}

Task<std::string> DescribeEnding(Ending ending) {
    try {
        int value = co_await EndAfterYield(ending);
        co_return "value " + std::to_string(value);
    } catch (const OperationCanceledException&) {
        co_return "canceled";
    } catch (const std::runtime_error& e) {
        co_return std::string("error ") + e.what();
    }
}

TEST_F(TaskTest, EachEndingReachesTheStatusTheResultAndTheAwaiter) {
    struct Case {
        Ending ending;
        TaskStatus status;
        std::string seenByAwaiter;
    };
    const Case cases[] = {{Ending::Return, TaskStatus::Succeeded, "value 7"},
                          {Ending::Throw, TaskStatus::Faulted, "error cave-in"},
                          {Ending::Cancel, TaskStatus::Canceled, "canceled"}};
    for (const auto& c : cases) {
        // Each ending is produced twice, by a task read directly through its handle and by another
        // that DescribeEnding starts and awaits itself.
        Task<int> direct = EndAfterYield(c.ending);
        Task<std::string> awaiter = DescribeEnding(c.ending);
        // One Tick ends both Yields and also lets the awaiter finish, since it resumes as soon as
        // its task ends.
        Frame();
        EXPECT_EQ(direct.Status(), c.status);
        EXPECT_EQ(awaiter.Result(), c.seenByAwaiter);
        switch (c.ending) {
            case Ending::Return:
                EXPECT_EQ(direct.Result(), 7);
                break;
            case Ending::Throw:
                EXPECT_THROW(direct.Result(), std::runtime_error);
                break;
            case Ending::Cancel:
                EXPECT_THROW(direct.Result(), OperationCanceledException);
                break;
        }
    }
}

using TaskDeathTest = TaskTest;

// A release build throws std::logic_error instead: Result has no value to give.
TEST_F(TaskDeathTest, ResultOfARunningTaskOrOfAnEmptyHandleIsABrokenContract) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Task<int> running = EndAfterYield(Ending::Return);
    // In a debug build the statement runs in a child process that must die with this message. In a
    // release build it runs in place, and the inner check expects the exception.
    EXPECT_DEBUG_DEATH(EXPECT_THROW(running.Result(), std::logic_error),
                       "Task::Result: the task is still running; await it instead");
    Task<int> empty;
    EXPECT_DEBUG_DEATH(EXPECT_THROW(empty.Result(), std::logic_error),
                       "Task::Result: this task handle has no result");
    // The failed reads must not have disturbed the running task, which still ends with its value.
    Frame();
    EXPECT_EQ(running.Result(), 7);
}

TEST_F(TaskTest, DroppedHandleLetsTheTaskRunOnAndFreeItself) {
    Lines log;
    // The returned handle is destroyed at the end of this statement, while the task is still in
    // its Yield.
    static_cast<void>(LogAroundYield(log));
    EXPECT_EQ(TaskScheduler::PendingCount(), 1u);
    Frame();
    EXPECT_EQ(log, (Lines{"before wait", "after wait"}));
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

TEST_F(TaskTest, MovedHandleStillReadsTheTask) {
    Task<int> first = EndAfterYield(Ending::Return);
    // Both moves happen while the task is running, one by construction and one by assignment, so
    // its later result must be found through the last handle.
    Task<int> second = std::move(first);
    Task<int> third;
    third = std::move(second);
    Frame();
    EXPECT_EQ(third.Result(), 7);
}

Task<int> AwaitTask(Task<int>& task) {
    co_return co_await task;
}

// A release build fails the second awaiter with std::logic_error; the first still gets
// the value.
TEST_F(TaskDeathTest, SecondAwaiterOfARunningTaskIsABrokenContract) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Subject<int> values;
    Task<int> shared = NextValue(values);
    // Takes the one place for an awaiter that the shared task has, which is what makes the next
    // await a second one.
    Task<int> first = AwaitTask(shared);
    Task<int> second;
    // The assignment to second takes effect in this process only in a release build; in a debug
    // build it happens in the child that dies.
    EXPECT_DEBUG_DEATH(
        {
            second = AwaitTask(shared);
            EXPECT_EQ(second.Status(), TaskStatus::Faulted);
            EXPECT_THROW(second.Result(), std::logic_error);
        },
        "co_await: the task is already being awaited; await a task once");
    // The refused awaiter must not have displaced the first, which still receives the value.
    values.OnNext(3);
    EXPECT_EQ(first.Result(), 3);
}

Task<int> AwaitWithCancellation(Task<int>& task, Subject<int>& trigger, Lines& log) {
    // Not a token parameter: the token would be adopted and hide WithCancellation.
    CancellationTokenSource source;
    // The callback refers to source, which lives in this coroutine's frame, so firing the trigger
    // cancels from outside without a token being passed in.
    auto cancelOnTrigger = trigger.Subscribe([&](int) { source.Cancel(); });
    try {
        // The token ends this await only; the awaited task is not cancelled with it.
        co_return co_await task.WithCancellation(source.Token());
    } catch (const OperationCanceledException&) {
        log.push_back("awaiter canceled");
    }
    // Reached only after a cancelled await. Returning a value makes the outer task succeed, so the
    // test can read -1 from it.
    co_return -1;
}

TEST_F(TaskTest, CancelledAwaitLeavesTheAwaitedTaskRunning) {
    Subject<int> values;
    Subject<int> trigger;
    Lines log;
    Task<int> inner = NextValue(values);
    Task<int> outer = AwaitWithCancellation(inner, trigger, log);

    // The cancellation runs through within this call: the outer task logs, returns and is finished
    // before the next line.
    trigger.OnNext(0);
    EXPECT_EQ(log, Lines{"awaiter canceled"});
    EXPECT_EQ(outer.Result(), -1);
    EXPECT_FALSE(inner.IsCompleted());

    // The inner task kept its own wait on the subject, so a value fired now still completes it.
    values.OnNext(5);
    EXPECT_EQ(inner.Result(), 5);
}

Task<int> ValueAfter(double seconds, int value) {
    co_await Delay(seconds);
    // A negative value asks for a failure and appears in its message, so -1 gives "negative -1"
    // and tests can tell which task failed.
    if (value < 0)
        throw std::runtime_error("negative " + std::to_string(value));
    co_return value;
}

// Takes the handle by reference, so the test can drop, reassign or move that same handle while
// this coroutine is waiting.
Task<std::string> DescribeAwaited(Task<int>& task) {
    try {
        co_return "value " + std::to_string(co_await task);
    } catch (const std::runtime_error& e) {
        co_return std::string("error ") + e.what();
    }
}

// Pins: the awaiter read its result through the handle, so a handle dropped while
// awaited was a use-after-free and one reassigned while awaited gave "still running".
TEST_F(TaskTest, TheAwaiterGetsItsTasksOutcomeWhateverHappensToTheHandle) {
    enum class Change { Drop, Reassign, MoveAway };
    struct Case {
        Change change;
        int value;
        std::string seen;
    };
    const Case cases[] = {{Change::Drop, 42, "value 42"},
                          {Change::Reassign, 42, "value 42"},
                          {Change::MoveAway, 42, "value 42"},
                          {Change::Drop, -1, "error negative -1"}};
    for (const auto& c : cases) {
        LogCapture capture;
        // Kept on the heap so that the Drop case can destroy the handle object itself during the
        // await.
        auto handle = std::make_unique<Task<int>>(ValueAfter(0.1, c.value));
        Task<std::string> awaiter = DescribeAwaited(*handle);
        // Declared outside the switch so that the moved task still has a handle when the Frame
        // runs.
        Task<int> movedTo;
        switch (c.change) {
            case Change::Drop:
                handle.reset();
                break;
            // The replacement would end only after 1.0 s with 7, so getting 42 within the 0.2 s
            // frame shows that the awaiter stayed with its first task.
            case Change::Reassign:
                *handle = ValueAfter(1.0, 7);
                break;
            case Change::MoveAway:
                movedTo = std::move(*handle);
                break;
        }
        Frame(0.2);
        ASSERT_TRUE(awaiter.IsCompleted());
        EXPECT_EQ(awaiter.Result(), c.seen);
        // In the -1 case the task fails without a handle, yet its exception was delivered to the
        // awaiter and so must not be logged as well.
        EXPECT_EQ(capture.Count(LogType::Error), 0u) << "the awaiter saw the failure";
    }
}

TEST_F(TaskTest, WhenAllEndsWithTheSlowestAndKeepsTheOrder) {
    Task<std::vector<int>> all =
        WhenAll(ValueAfter(0.3, 1), ValueAfter(0.1, 2), ValueAfter(0.2, 3));
    // At 0.25 s the tasks due at 0.1 and 0.2 have ended, but the one due at 0.3 has not.
    Frame(0.25);
    EXPECT_FALSE(all.IsCompleted());
    Frame(0.1);
    // The tasks finished in the order 2, then 1 last of all, but the values come back in argument
    // order.
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskBeforeRethrowingTheFirstFailure) {
    Task<std::vector<int>> all =
        WhenAll(ValueAfter(0.1, -1), ValueAfter(0.3, 2), ValueAfter(0.2, -3));
    // Both failing tasks are over by 0.25 s, yet the result must wait for the one that ends at 0.3
    // s.
    Frame(0.25);
    EXPECT_FALSE(all.IsCompleted());
    Frame(0.1);
    ASSERT_EQ(all.Status(), TaskStatus::Faulted);
    try {
        all.Result();
        // Reached only if Result returns instead of throwing; without it the test would pass with
        // no exception at all.
        FAIL() << "expected the first failure";
    } catch (const std::runtime_error& e) {
        // The failure with -3 is dropped; the one from the first argument is rethrown.
        EXPECT_STREQ(e.what(), "negative -1");
    }
}

}  // namespace
}  // namespace engine
