/*
 * Checks how cancelling a token ends a coroutine's wait, using log lines, task status and the
 * number of waits the scheduler still holds. A coroutine runs at the call up to its first wait;
 * Cancel then resumes it with OperationCanceledException before Cancel itself returns, so most
 * checks need no frame in between. The parameterised suite puts each wait kind through the same
 * two tests, and the later cases pin the order of events within one frame or one Cancel.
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
using testing::WaitRequest;
using testing::WaitSources;
using Lines = std::vector<std::string>;

class EveryWaitTest : public testing::TaskFixture, public ::testing::WithParamInterface<WaitKind> {
  protected:
    // Nothing pending may be left over for the kind under test.
    void ExpectNothingListening() {
        EXPECT_EQ(TaskScheduler::PolledWaitCount(), 0u);
        // The never-ending task counts as pending itself; nothing else may be.
        EXPECT_EQ(TaskScheduler::PendingCount(), 1u);
        // This kind also subscribes to a subject, and a leftover subscription would have to be
        // looked for there.
        if (GetParam() == WaitKind::FirstValue) {
            EXPECT_FALSE(sources.values.HasObservers());
        }
    }

    Lines log;
    WaitSources sources;
    // Declared after log, so it is destroyed before the log it writes to.
    Waiter waiter{log, Waiter::Lifetime::Immortal};
};

TEST_P(EveryWaitTest, CancelEndsTheWaitInsideCancelWithTheExceptionInTheCoroutine) {
    const std::string name = Name(GetParam());
    CancellationTokenSource source;
    Task<> task = waiter.WaitOnce({GetParam(), source.Token()}, sources);
    // Empty means the coroutine is suspended, so the line below can only come from Cancel.
    EXPECT_TRUE(log.empty());

    source.Cancel();
    EXPECT_EQ(log, Lines{name + " canceled"});
    // Canceled because the exception also leaves the coroutine; one that swallows it, such as
    // YieldWithToken or Flow, ends as Succeeded.
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    ExpectNothingListening();

    // A later frame must not resume the ended wait a second time.
    Frame();
    EXPECT_EQ(log.size(), 1u);
}

TEST_P(EveryWaitTest, TokenAlreadyCancelledThrowsAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    // With the token already cancelled, the wait throws during this very call, so neither a frame
    // nor a further Cancel follows.
    Task<> task = waiter.WaitOnce({GetParam(), source.Token()}, sources);
    EXPECT_EQ(log, Lines{Name(GetParam()) + " canceled"});
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    ExpectNothingListening();
}

INSTANTIATE_TEST_SUITE_P(AllKinds, EveryWaitTest, ::testing::ValuesIn(AllWaitKinds()),
                         testing::WaitKindName);

class CancellationTest : public testing::TaskFixture {};

// The request and name are taken by value because the coroutine's frame outlives the caller's
// temporaries; the log is a reference and must outlive the task.
Task<> YieldWithToken(WaitRequest request, Lines& log, std::string name) {
    try {
        co_await Yield(request.token);
        log.push_back(name + " ended");
    } catch (const OperationCanceledException&) {
        log.push_back(name + " canceled");
    }
}

TEST_F(CancellationTest, TokenCancelledAfterTheWaitEndedChangesNothing) {
    Lines log;
    CancellationTokenSource source;
    Task<> task = YieldWithToken({WaitKind::Yield, source.Token()}, log, "a");
    Frame();
    source.Cancel();
    EXPECT_EQ(log, Lines{"a ended"});
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
}

// Finished before anyone awaits it, so awaiting it has no need to suspend.
Task<int> ReadyValue() {
    co_return 1;
}

Task<> AwaitWithoutSuspending(WaitRequest request, Lines& log) {
    try {
        // The condition is true from the outset, so only a token check made ahead of it can end
        // this wait as canceled.
        co_await WaitUntil([] { return true; }, request.token);
        log.push_back("condition passed");
    } catch (const OperationCanceledException&) {
        log.push_back("condition canceled");
    }
    try {
        co_await ReadyValue().WithCancellation(request.token);
        log.push_back("task passed");
    } catch (const OperationCanceledException&) {
        log.push_back("task canceled");
    }
}

TEST_F(CancellationTest, CancelledTokenWinsEvenOverAWaitThatWouldNotSuspend) {
    Lines log;
    CancellationTokenSource source;
    source.Cancel();
    Task<> task = AwaitWithoutSuspending({WaitKind::Until, source.Token()}, log);
    EXPECT_EQ(log, (Lines{"condition canceled", "task canceled"}));
}

Task<> YieldThenCancel(CancellationTokenSource& other, Lines& log) {
    co_await Yield();
    log.push_back("a resumed");
    // Runs b's catch block before returning, which is why "b canceled" lands between the two lines
    // logged here.
    other.Cancel();
    log.push_back("a goes on");
}

TEST_F(CancellationTest, WaitCancelledDuringTheTickThatWouldVisitItNextIsSkippedSafely) {
    Lines log;
    CancellationTokenSource second;
    // Started in the order a, b, c, and resumed in that order within one frame. When a cancels b,
    // the tick has not reached b yet; c still ending shows that the walk carries on past the
    // removed wait.
    Task<> a = YieldThenCancel(second, log);
    Task<> b = YieldWithToken({WaitKind::Yield, second.Token()}, log, "b");
    Task<> c = YieldWithToken({WaitKind::Yield, {}}, log, "c");
    Frame();
    EXPECT_EQ(log, (Lines{"a resumed", "b canceled", "a goes on", "c ended"}));
}

Task<> PublishWhenCanceled(WaitRequest request, Subject<int>& values) {
    try {
        co_await Delay(1000.0, request.token);
    } catch (const OperationCanceledException&) {
        // Still inside the Cancel that ended the delay, so whoever waits for a value is resumed
        // there too.
        values.OnNext(1);
    }
}

Task<> WaitForValue(WaitRequest request, Subject<int>& values, Lines& log) {
    // Nothing catches a cancellation here, so a canceled wait would leave the log empty.
    int value = co_await FirstValue(values, request.token);
    log.push_back("got " + std::to_string(value));
}

TEST_F(CancellationTest, WaitEndedByAnEarlierCallbackOfTheSameCancelIsNotTouchedAgain) {
    // Cancel() runs every callback it had when it started, even one whose registration
    // was disposed meanwhile. Here the first callback ends the second wait by other
    // means and that coroutine frees itself; the stale second callback must find
    // nobody (ASan watches).
    Lines log;
    Subject<int> values;
    CancellationTokenSource source;
    // Must start before the other task, so that its callback is registered on the token first. Its
    // value then ends the second wait before that wait's own callback runs, giving "got 1".
    PublishWhenCanceled({WaitKind::ScaledDelay, source.Token()}, values).Forget();
    WaitForValue({WaitKind::FirstValue, source.Token()}, values, log).Forget();
    source.Cancel();
    EXPECT_EQ(log, Lines{"got 1"});
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

Task<> WaitLong(CancellationToken token, Lines& log) {
    try {
        // The delay is handed no token, yet the test expects cancelling the parameter's token to
        // end it; the catch block checks that it was that token.
        co_await Delay(1000.0);
        log.push_back("slept");
    } catch (const OperationCanceledException&) {
        log.push_back(token.IsCancellationRequested() ? "canceled" : "wrong token");
    }
}

// Pins: a linked source that went out of scope stopped forwarding, and its task's frame
// lived until shutdown.
TEST_F(CancellationTest, ATaskHoldingALinkedTokenIsCancelledAfterItsSourceWentAway) {
    Lines log;
    CancellationTokenSource level;
    {
        // The source dies at the closing brace while the task still waits on its token, so the
        // link to level has to live on without it.
        auto linked = CancellationTokenSource::CreateLinked({level.Token()});
        WaitLong(linked.Token(), log).Forget();
    }
    level.Cancel();
    EXPECT_EQ(log, Lines{"canceled"});
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

Task<> Progress(CancellationToken token, bool& finished) {
    co_await Delay(1.0, token);
    finished = true;
}

// A game flow: a source linked to the object's lifetime and to a source of its own,
// disposed when the flow ends, which may be inside the very Cancel() that ends it.
Task<> Flow(CancellationToken destroy, CancellationTokenSource& abort, Lines& log) {
    auto linked = CancellationTokenSource::CreateLinked({destroy, abort.Token()});
    bool finished = false;
    try {
        co_await Progress(linked.Token(), finished);
        log.push_back("flow done");
    } catch (const OperationCanceledException&) {
        log.push_back("flow canceled");
    }
}

TEST_F(CancellationTest, AFlowsLinkedSourceMayDieInsideTheCancelThatEndsIt) {
    enum class Ending { DestroyOwner, Abort, RunOut };
    for (Ending ending : {Ending::DestroyOwner, Ending::Abort, Ending::RunOut}) {
        // Fresh sources for each ending, as a cancelled one would end the next flow at once.
        Lines log;
        CancellationTokenSource owner;
        CancellationTokenSource abort;
        Task<> flow = Flow(owner.Token(), abort, log);
        switch (ending) {
            case Ending::DestroyOwner:
                owner.Cancel();
                break;
            case Ending::Abort:
                abort.Cancel();
                break;
            case Ending::RunOut:
                // Five frames of 0.25 add up to 1.25, past the delay of 1.0 in Progress.
                for (int i = 0; i < 5; ++i)
                    Frame(0.25);
                break;
        }
        EXPECT_EQ(log, Lines{ending == Ending::RunOut ? "flow done" : "flow canceled"});
        // Succeeded even after a cancel, because Flow catches the exception and returns normally.
        EXPECT_EQ(flow.Status(), TaskStatus::Succeeded);
        EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
        // Nothing of the ended flow is left on the long-lived tokens.
        EXPECT_EQ(owner.Token().RegistrationCount(), 0u);
        EXPECT_EQ(abort.Token().RegistrationCount(), 0u);
    }
}

}  // namespace
}  // namespace engine
