#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Cancellation.h"

namespace engine {
namespace {

TEST(CancellationTest, CallbacksRunOnceInOrderAndLateOnesRunAtOnce) {
    CancellationTokenSource source;
    std::vector<int> calls;
    auto a = source.Token().Register([&] { calls.push_back(1); });
    auto b = source.Token().Register([&] { calls.push_back(2); });
    auto c = source.Token().Register([&] { calls.push_back(3); });
    b.Dispose();
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    auto late = source.Token().Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls.back(), 4);
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceledException);
}

TEST(CancellationTest, ARegistrationDisposedByAnEarlierCallbackDoesNotRun) {
    CancellationTokenSource source;
    bool laterRan = false;
    CancellationRegistration later;
    auto first = source.Token().Register([&] { later.Dispose(); });
    later = source.Token().Register([&] { laterRan = true; });
    source.Cancel();
    EXPECT_FALSE(laterRan);
}

TEST(CancellationTest, NoneIsNeverCancelled) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    bool called = false;
    auto r = none.Register([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
}

TEST(CancellationTest, LinkedSourceFollowsAnyParentButNotTheOtherWay) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    auto other = CancellationTokenSource::CreateLinked({a.Token()});
    other.Cancel();
    EXPECT_FALSE(a.IsCancellationRequested()) << "a child never cancels its parent";
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());

    CancellationTokenSource done;
    done.Cancel();
    EXPECT_TRUE(CancellationTokenSource::CreateLinked({done.Token()}).IsCancellationRequested());
}

TEST(CancellationTest, ASourceMayDieInsideItsOwnCallbackOrOutliveItsRegistrations) {
    auto source = std::make_unique<CancellationTokenSource>();
    CancellationToken token = source->Token();
    auto r = token.Register([&] { source.reset(); });
    source->Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());

    CancellationRegistration outlived;
    {
        CancellationTokenSource shortLived;
        outlived = shortLived.Token().Register([] {});
    }
    outlived.Dispose();  // the state is gone: nothing to do, nothing to touch
}

}  // namespace
}  // namespace engine
