/*
 * Registers callbacks on cancellation tokens, cancels their sources and checks which callbacks
 * ran, in what order and what was logged. A source hands out tokens, a token takes callbacks and
 * returns a registration, and disposing the registration withdraws the callback. Callbacks run
 * before Cancel() returns, so the tests read plain local variables straight afterwards. A linked
 * source registers with its parents, which RegistrationCount() on the parent's token makes
 * visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(CancellationTest, CallbacksRunOnceInOrderAndLateOnesRunAtOnce) {
    CancellationTokenSource source;
    std::vector<int> calls;
    auto a = source.Token().Register([&] { calls.push_back(1); });
    auto b = source.Token().Register([&] { calls.push_back(2); });
    auto c = source.Token().Register([&] { calls.push_back(3); });
    // Withdrawing the middle callback leaves the order of the other two alone, so calls ends as
    // {1, 3}. The second Cancel() below must add nothing to it.
    b.Dispose();
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    // The source is already cancelled, so Register() itself runs the callback before it returns;
    // no further Cancel() is needed.
    auto late = source.Token().Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls.back(), 4);
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceledException);
}

TEST(CancellationTest, ARegistrationDisposedByAnEarlierCallbackDoesNotRun) {
    CancellationTokenSource source;
    bool laterRan = false;
    // Declared ahead of first because that lambda captures it by reference; it gets its real
    // registration two statements later, before Cancel() runs the lambda.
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
    // Two links share parent a. Cancelling one of them must leave a untouched, and through a the
    // other link as well.
    other.Cancel();
    EXPECT_FALSE(a.IsCancellationRequested()) << "a child never cancels its parent";
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());

    CancellationTokenSource done;
    // The parent is cancelled before the link exists, so the link has to be born cancelled: no
    // later event would reach it.
    done.Cancel();
    EXPECT_TRUE(CancellationTokenSource::CreateLinked({done.Token()}).IsCancellationRequested());
}

TEST(CancellationTest, ASourceMayDieInsideItsOwnCallbackOrOutliveItsRegistrations) {
    auto source = std::make_unique<CancellationTokenSource>();
    CancellationToken token = source->Token();
    // The callback destroys the source while its Cancel() is still on the stack. The shared state
    // must therefore outlive the source object, and token still reads it afterwards.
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

// Pins: one throwing callback used to abort Cancel(), so the callbacks after it (the
// rest of an object's destroy path) never ran.
TEST(CancellationTest, EveryCallbackRunsAndEachFailureIsLoggedWhenSomeThrow) {
    // Catches the error lines that Cancel() writes in place of letting exceptions out to its
    // caller.
    LogCapture capture;
    CancellationTokenSource source;
    std::vector<int> calls;
    auto a = source.Token().Register([] { throw std::runtime_error("tween OnKill broke"); });
    auto b = source.Token().Register([&] { calls.push_back(2); });
    // An int is not a std::exception, so this needs a handler that catches everything. It gives
    // the second of the two errors counted below; the runtime_error gives the first and
    // OperationCanceledException adds none.
    auto c = source.Token().Register([] { throw 7; });
    auto d = source.Token().Register([] { throw OperationCanceledException(); });
    auto e = source.Token().Register([&] { calls.push_back(5); });
    EXPECT_NO_THROW(source.Cancel());
    EXPECT_EQ(calls, (std::vector<int>{2, 5}));
    EXPECT_TRUE(capture.Contains(LogType::Error, "tween OnKill broke"));
    EXPECT_EQ(capture.Count(LogType::Error), 2u) << "cancellation itself is not a failure";

    // A late registration runs at once, under the same guard.
    EXPECT_NO_THROW(static_cast<void>(
        source.Token().Register([] { throw std::runtime_error("late callback broke"); })));
    EXPECT_TRUE(capture.Contains(LogType::Error, "late callback broke"));
}

// Pins: reused slots must still run in order of registration, and disposing must not
// leave anything registered.
TEST(CancellationTest, DisposedSlotsAreReusedWithoutLosingTheOrderOrTheCount) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<int> calls;
    std::vector<CancellationRegistration> many;
    // Enough registrations to make the slot storage grow many times over before half of it is
    // freed in one direction and half in the other.
    for (int i = 0; i < 20000; ++i)
        many.push_back(token.Register([] {}));
    EXPECT_EQ(token.RegistrationCount(), 20000u);
    for (std::size_t i = 0; i < many.size(); i += 2)
        many[i].Dispose();
    // Walks the odd indices from 19999 down to 1. Taking 2 from 1 wraps the unsigned index to a
    // huge value, so the i < size test is what ends the loop.
    for (std::size_t i = many.size() - 1; i < many.size(); i -= 2)
        many[i].Dispose();
    EXPECT_EQ(token.RegistrationCount(), 0u);

    auto first = token.Register([&] { calls.push_back(1); });
    auto second = token.Register([&] { calls.push_back(2); });
    auto third = token.Register([&] { calls.push_back(3); });
    second.Dispose();
    // If callbacks ran in slot order this would give {1, 4, 3}; the expected {1, 3, 4} shows that
    // the order comes from registration.
    auto fourth = token.Register([&] { calls.push_back(4); });  // takes the freed slot
    EXPECT_EQ(token.RegistrationCount(), 3u);
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(token.RegistrationCount(), 0u);
}

// Pins: a linked source that went out of scope silently stopped forwarding, and the
// task holding its token waited until shutdown.
TEST(CancellationTest, ALinkedSourceOutOfScopeStillForwardsToTheTokensItGaveOut) {
    CancellationTokenSource level;
    CancellationToken held;
    {
        auto linked = CancellationTokenSource::CreateLinked({level.Token()});
        // Only this token keeps the link alive once linked leaves its scope.
        held = linked.Token();
    }
    bool heard = false;
    auto registration = held.Register([&] { heard = true; });
    // The one registration on the parent is the link's own; the callback above was registered on
    // held, not on level.
    EXPECT_EQ(level.Token().RegistrationCount(), 1u);
    level.Cancel();
    EXPECT_TRUE(held.IsCancellationRequested());
    EXPECT_TRUE(heard);

    // Once its last token goes, the link leaves the parent.
    CancellationTokenSource parent;
    {
        auto linked = CancellationTokenSource::CreateLinked({parent.Token()});
        CancellationToken copy = linked.Token();
        EXPECT_EQ(parent.Token().RegistrationCount(), 1u);
    }
    // Both the linked source and its token copy have died, so a long-lived parent does not collect
    // dead links.
    EXPECT_EQ(parent.Token().RegistrationCount(), 0u);
}

// Pins: a moved-from source dereferenced null.
TEST(CancellationTest, AMovedFromSourceIsEmptyAndSafe) {
    CancellationTokenSource source;
    // The state moves to taker. The emptied source then acts like a token from None(): it cannot
    // be cancelled, and its Cancel() must not reach taker.
    CancellationTokenSource taker = std::move(source);
    EXPECT_FALSE(source.IsCancellationRequested());  // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(source.Token().CanBeCanceled());
    source.Cancel();
    EXPECT_FALSE(taker.IsCancellationRequested());
    taker.Cancel();
    EXPECT_TRUE(taker.IsCancellationRequested());
    EXPECT_FALSE(source.IsCancellationRequested());
}

}  // namespace
}  // namespace engine
