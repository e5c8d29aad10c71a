/*
 * Checks that a coroutine's waits end when the owner or token its lifetime is tied to is
 * cancelled, although the waits themselves are given no token. A parametrised suite runs the owner
 * cases for each wait kind, and the remaining tests cover parameters and a coroutine that catches
 * its cancellation. Cancelling resumes the coroutine inside the cancelling call, so the logs are
 * compared without a Tick in between.
 */
#include <gtest/gtest.h>

#include <memory>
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

class LifetimeOfEveryWaitTest : public testing::TaskFixture,
                                public ::testing::WithParamInterface<WaitKind> {
  protected:
    // Fixture members outlive TearDown, so its Shutdown can still free waits that refer to them.
    Lines log;
    WaitSources sources;
};

// The waits are given no token: only the owner's destroy token can end them.
TEST_P(LifetimeOfEveryWaitTest, DestroyingTheOwnerUnwindsTheMemberCoroutineWhileItExists) {
    enum class Ending { BeginDestroyThenDelete, DeleteOnly };
    for (Ending ending : {Ending::BeginDestroyThenDelete, Ending::DeleteOnly}) {
        log.clear();
        auto owner = std::make_unique<Waiter>(log, Waiter::Lifetime::Mortal);
        Task<> task = owner->WaitOnce({GetParam(), {}}, sources);
        EXPECT_TRUE(log.empty());

        if (ending == Ending::BeginDestroyThenDelete) {
            owner->BeginDestroy();
            EXPECT_EQ(log, Lines{Name(GetParam()) + " canceled"});
        }
        // After BeginDestroy this cancels a second time and must add no line; otherwise it is the
        // first cancellation. The exact text also shows that the waiter was still alive when its
        // coroutine unwound.
        owner.reset();
        EXPECT_EQ(log, Lines{Name(GetParam()) + " canceled"});
        EXPECT_EQ(task.Status(), TaskStatus::Canceled);

        // A Frame could wake the waits that depend on ticks, and OnNext the one on the subject.
        // Neither may resume a coroutine whose owner is gone.
        Frame();
        sources.values.OnNext(1);
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST_P(LifetimeOfEveryWaitTest, OwnerAlreadyBeingDestroyedEndsTheWaitAtOnce) {
    Waiter owner(log, Waiter::Lifetime::Mortal);
    owner.BeginDestroy();
    // The wait must throw as it begins, so the task is over when the call returns, even for kinds
    // that would normally need a Tick.
    Task<> task = owner.WaitOnce({GetParam(), {}}, sources);
    EXPECT_EQ(log, Lines{Name(GetParam()) + " canceled"});
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, LifetimeOfEveryWaitTest, ::testing::ValuesIn(AllWaitKinds()),
                         testing::WaitKindName);

class LifetimeTest : public testing::TaskFixture {};

Task<> SleepWithLifetime(CancellationToken lifetime, Lines& log) {
    try {
        // The token is not passed on to Delay; being a parameter of the coroutine is what lets it
        // end this wait.
        co_await Delay(1000.0);
    } catch (const OperationCanceledException&) {
        log.push_back(lifetime.IsCancellationRequested() ? "token param canceled" : "wrong");
    }
}

Task<> SleepWithTarget(const Waiter& target, Lines& log) {
    try {
        co_await Delay(1000.0);
    } catch (const OperationCanceledException&) {
        // This runs inside the target's destructor, which cancels in its body, so the target's
        // members can still be read here.
        log.push_back(target.GetCancellationTokenOnDestroy().IsCancellationRequested()
                          ? "owner param canceled"
                          : "wrong");
    }
}

TEST_F(LifetimeTest, TokenAndOwnerParametersAreAdoptedToo) {
    Lines log;
    CancellationTokenSource source;
    auto target = std::make_unique<Waiter>(log, Waiter::Lifetime::Mortal);
    Task<> byToken = SleepWithLifetime(source.Token(), log);
    Task<> byOwner = SleepWithTarget(*target, log);
    // The two cancellations happen one after the other, and the log keeps that order.
    source.Cancel();
    target.reset();
    EXPECT_EQ(log, (Lines{"token param canceled", "owner param canceled"}));
}

TEST_F(LifetimeTest, TokenThatCanNeverBeCancelledAdoptsNothing) {
    Lines log;
    Task<> task = SleepWithLifetime(CancellationToken::None(), log);
    // Half a second is far short of the delay, so the task can only have ended by a cancellation
    // that must not come.
    Frame(0.5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(task.Status(), TaskStatus::Running);
}

// A member that catches its own cancellation and tries to carry on.
class Stubborn : public LifetimeOwner {
  public:
    explicit Stubborn(Lines& log) : log_(log) {}
    // Cancelling in the destructor body matters: Run resumes inside this call and writes to log_,
    // which must still exist.
    ~Stubborn() override { destroy_.Cancel(); }
    CancellationToken GetCancellationTokenOnDestroy() const override { return destroy_.Token(); }

    Task<> Run() {
        bool canceled = false;
        try {
            co_await Delay(1000.0);
        } catch (const OperationCanceledException&) {
            canceled = true;
        }
        log_.push_back(canceled ? "caught" : "slept");
        co_await Yield();  // must throw at once: the owner is going away
        log_.push_back("resumed into a dying object");
    }

  private:
    Lines& log_;
    CancellationTokenSource destroy_;
};

TEST_F(LifetimeTest, CaughtCancellationCannotBeWaitedPast) {
    Lines log;
    auto stubborn = std::make_unique<Stubborn>(log);
    Task<> task = stubborn->Run();
    // The whole unwinding happens in here: Delay throws, Run logs "caught", and the exception from
    // its Yield escapes and makes the task Canceled. The Frame that follows shows that nothing was
    // left waiting.
    stubborn.reset();
    Frame();
    EXPECT_EQ(log, Lines{"caught"});
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

}  // namespace
}  // namespace engine
