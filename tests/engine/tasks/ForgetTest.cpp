/*
 * Checks which task failures end up in the error log. A failing task that was forgotten or dropped
 * logs its message once, a cancelled one logs nothing, and one that is awaited or read through a
 * kept handle stays quiet. LogCapture collects the entries while it is in scope, so each check
 * creates it before the task starts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TaskFixture.h"
#include "engine/core/Log.h"
#include "engine/tasks/Coroutines.h"

namespace engine {
namespace {

class ForgetTest : public testing::TaskFixture {};

enum class When { AtOnce, AfterAFrame };
enum class Failure { StdException, OtherException, Cancellation };

Task<int> Fail(When when, Failure failure) {
    // AtOnce throws during the call, so Forget receives a task that is already over. AfterAFrame
    // throws inside a later Tick, after Forget has returned.
    if (when == When::AfterAFrame)
        co_await Yield();
    switch (failure) {
        case Failure::StdException:
            throw std::runtime_error("pickaxe broke");
        case Failure::OtherException:
            throw 42;
        case Failure::Cancellation:
            throw OperationCanceledException();
    }
    co_return 0;
}

TEST_F(ForgetTest, FailuresAreLoggedWithTheirMessageButCancellationIsSilent) {
    struct Case {
        Failure failure;
        const char* logged;  // null: nothing may be logged
    };
    const Case cases[] = {{Failure::StdException, "pickaxe broke"},
                          {Failure::OtherException, "not a std::exception"},
                          {Failure::Cancellation, nullptr}};
    for (const auto& c : cases) {
        for (When when : {When::AtOnce, When::AfterAFrame}) {
            LogCapture capture;
            Fail(when, c.failure).Forget();
            Frame();
            if (c.logged) {
                EXPECT_EQ(capture.Count(LogType::Error), 1u) << c.logged;
                EXPECT_TRUE(capture.Contains(LogType::Error, c.logged));
            } else {
                EXPECT_TRUE(capture.Entries().empty());
            }
        }
    }
}

Task<> AwaitAndSwallow(Task<int> task) {
    try {
        co_await task;
    } catch (const std::exception&) {
    }
}

TEST_F(ForgetTest, OnlyFailuresNobodyAwaitedAreLogged) {
    LogCapture capture;
    { Task<int> dropped = Fail(When::AfterAFrame, Failure::StdException); }
    // All three tasks fail in the same Tick: one has no handle, one has an awaiter that swallows
    // the error, and one is still held.
    AwaitAndSwallow(Fail(When::AfterAFrame, Failure::StdException)).Forget();
    Task<int> kept = Fail(When::AfterAFrame, Failure::StdException);
    Frame();
    EXPECT_THROW(kept.Result(), std::runtime_error);
    // Releasing the handle after Result has rethrown the failure must not log either, so the count
    // is taken after this.
    kept = Task<int>{};
    EXPECT_EQ(capture.Count(LogType::Error), 1u);  // only the dropped one
}

}  // namespace
}  // namespace engine
