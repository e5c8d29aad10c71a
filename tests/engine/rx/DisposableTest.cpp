/*
 * Checks who ends a subscription, and when. A Disposable runs its action once, on Dispose or on
 * destruction, and AddTo hands that duty to a CompositeDisposable, an owner or a cancellation
 * token. The link works in both directions: ending the holder unsubscribes from the source, and
 * ending the source takes the entry out of the holder. The tests watch both ends from outside,
 * through HasObservers on the source and Count or RegistrationCount on the holder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "tests/support/FakeOwner.h"

namespace engine {
namespace {

using testing::FakeOwner;

TEST(DisposableTest, DisposesOnceWhetherDisposedOrDestroyed) {
    int runs = 0;
    {
        Disposable handle([&] { ++runs; });
        EXPECT_FALSE(handle.IsDisposed());
        // Two calls and then the destructor at the closing brace give three chances to run the
        // action, yet runs stays at 1.
        handle.Dispose();
        handle.Dispose();
        EXPECT_TRUE(handle.IsDisposed());
    }
    EXPECT_EQ(runs, 1);

    {
        Disposable scoped([&] { ++runs; });
    }
    EXPECT_EQ(runs, 2);
}

TEST(DisposableTest, MoveHandsOverTheActionAndAssignmentDisposesTheOldOne) {
    std::vector<int> disposed;
    Disposable first([&] { disposed.push_back(1); });
    Disposable moved = std::move(first);
    // Assigning to a handle disposes what it holds. If the move had left the action behind in
    // first, this line would have run it and pushed 1.
    first = Disposable{};  // the moved-from handle owns nothing
    EXPECT_TRUE(disposed.empty());

    // The old action runs on assignment and the new one does not, so only 1 is logged until
    // Dispose adds 2.
    moved = Disposable([&] { disposed.push_back(2); });
    EXPECT_EQ(disposed, std::vector<int>{1});
    moved.Dispose();
    EXPECT_EQ(disposed, (std::vector<int>{1, 2}));
}

TEST(CompositeDisposableTest, DisposingTheBagDisposesAllInOrderAndLaterAddsAtOnce) {
    std::vector<int> disposed;
    CompositeDisposable bag;
    bag.Add(Disposable([&] { disposed.push_back(1); }));
    // AddTo on a temporary moves the handle into the bag, with the same effect as bag.Add above.
    // If it did not, the action would run at the end of this statement.
    Disposable([&] { disposed.push_back(2); }).AddTo(bag);
    EXPECT_EQ(bag.Count(), 2u);

    bag.Dispose();
    EXPECT_EQ(disposed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(bag.IsDisposed());

    // A disposed bag holds nothing more: the item is disposed on arrival and the count stays at 0.
    bag.Add(Disposable([&] { disposed.push_back(3); }));
    EXPECT_EQ(disposed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bag.Count(), 0u);
}

TEST(CompositeDisposableTest, ItemAddedWhileTheBagDisposesIsDisposedToo) {
    int late = 0;
    CompositeDisposable bag;
    // The inner item arrives while Dispose is working through the bag. It must be neither lost nor
    // kept waiting for a second Dispose.
    bag.Add(Disposable([&] { bag.Add(Disposable([&] { ++late; })); }));
    bag.Dispose();
    EXPECT_EQ(late, 1);
}

TEST(CompositeDisposableTest, ClearDisposesButStaysOpen) {
    int runs = 0;
    CompositeDisposable bag;
    bag.Add(Disposable([&] { ++runs; }));
    // Clear empties the bag without closing it, so the item added next is held and not disposed on
    // arrival.
    bag.Clear();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(bag.IsDisposed());

    bag.Add(Disposable([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(bag.Count(), 1u);
}

// Pins: a long-lived bag kept every subscription whose source had gone.
TEST(CompositeDisposableTest, SubscriptionsWhoseSourceEndedLeaveTheBag) {
    CompositeDisposable bag;
    Subject<int> kept;
    int heard = 0;
    {
        // Declared inside the block so that all 1000 subjects die at its closing brace, while the
        // bag and kept live on. The count falls from 1001 to 1 without a call on the bag.
        std::vector<std::unique_ptr<Subject<int>>> gone;
        for (int i = 0; i < 1000; ++i) {
            gone.push_back(std::make_unique<Subject<int>>());
            gone.back()->Subscribe([](int) {}).AddTo(bag);
        }
        kept.Subscribe([&](int) { ++heard; }).AddTo(bag);
        EXPECT_EQ(bag.Count(), 1001u);
    }
    EXPECT_EQ(bag.Count(), 1u);
    // The remaining entry must still be the live subscription: it hears 1, and disposing the bag
    // cuts it off before 2.
    kept.OnNext(1);
    bag.Dispose();
    kept.OnNext(2);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(kept.HasObservers());
}

TEST(AddToTest, LifetimeEndsTheSubscriptionWhileTheOwnerStillExists) {
    Subject<int> subject;
    std::vector<int> seen;
    // The optional lets the test end the owner's lifetime and destroy the owner in two separate
    // steps. The subscription has to go at the first, so 2 is already unheard.
    std::optional<FakeOwner> owner(std::in_place);
    subject.Subscribe([&](int v) { seen.push_back(v); }).AddTo(*owner);

    subject.OnNext(1);
    owner->Destroy();
    subject.OnNext(2);
    owner.reset();
    subject.OnNext(3);

    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(subject.HasObservers());
}

TEST(AddToTest, OwnerAlreadyDestroyingDisposesAtOnce) {
    Subject<int> subject;
    FakeOwner owner;
    owner.Destroy();
    subject.Subscribe([](int) {}).AddTo(owner);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(AddToTest, TokenSourceDroppedWithoutCancelStillDisposes) {
    Subject<int> subject;
    {
        // This source leaves scope without a Cancel call. The subscription must not outlive it,
        // since nothing could cancel the token afterwards.
        CancellationTokenSource source;
        subject.Subscribe([](int) {}).AddTo(source.Token());
        EXPECT_TRUE(subject.HasObservers());
    }
    EXPECT_FALSE(subject.HasObservers());
}

TEST(AddToTest, TokenThatCanNeverBeCancelledKeepsTheSubscription) {
    Subject<int> subject;
    int seen = 0;
    // With no cancellation to wait for, AddTo must still keep the handle from disposing when the
    // temporary dies. Otherwise the value sent next would go unheard.
    subject.Subscribe([&](int) { ++seen; }).AddTo(CancellationToken::None());
    subject.OnNext(1);
    EXPECT_EQ(seen, 1);
}

// Pins: bindings stayed on the owner's token after their source was gone, so 20,000
// per-block subjects bound to one manager left 20,000 registrations behind.
TEST(AddToTest, ABindingLeavesTheOwnersTokenWhenItsSourceEndsTheSubscription) {
    FakeOwner manager;
    const CancellationToken token = manager.GetCancellationTokenOnDestroy();
    std::vector<std::unique_ptr<Subject<int>>> blocks;
    for (int i = 0; i < 20000; ++i) {
        blocks.push_back(std::make_unique<Subject<int>>());
        blocks.back()->Subscribe([](int) {}).AddTo(manager);
    }
    EXPECT_EQ(token.RegistrationCount(), 20000u);
    // Only the sources end here. The manager is still alive, so the registrations have to be
    // removed from the subjects' side.
    blocks.clear();
    EXPECT_EQ(token.RegistrationCount(), 0u);

    // Both sources sit in holders that can be reset, so a case can destroy one of them as its way
    // of ending the subscription.
    struct Sources {
        std::unique_ptr<Subject<int>> subject = std::make_unique<Subject<int>>();
        std::optional<ReactiveProperty<int>> property{std::in_place, 0};
    };
    auto toSubject = [](Sources& s) { return s.subject->Subscribe([](int) {}); };
    // Here the binding hangs on the far side of an operator, so the end has to travel through
    // First before it reaches the token.
    auto toFirst = [](Sources& s) {
        return s.subject->AsObservable().First().Subscribe([](int) {});
    };
    struct Case {
        std::string way;
        std::function<Disposable(Sources&)> subscribe;
        std::function<void(Sources&)> end;
    };
    const Case cases[] = {
        {"subject completes", toSubject, [](Sources& s) { s.subject->OnCompleted(); }},
        {"property destroyed", [](Sources& s) { return s.property->Subscribe([](int) {}); },
         [](Sources& s) { s.property.reset(); }},
        {"First() got its value", toFirst, [](Sources& s) { s.subject->OnNext(1); }},
        {"First()'s subject destroyed", toFirst, [](Sources& s) { s.subject.reset(); }},
    };
    for (const auto& c : cases) {
        // New sources for every case, while the manager is shared. Each case must bring the count
        // back to 0, or the next one would not find exactly 1.
        Sources sources;
        c.subscribe(sources).AddTo(manager);
        EXPECT_EQ(token.RegistrationCount(), 1u) << c.way;
        c.end(sources);
        EXPECT_EQ(token.RegistrationCount(), 0u) << c.way;
    }

    // A source that ended before the binding is made binds nothing.
    Subject<int> done;
    done.OnCompleted();
    done.Subscribe([](int) {}).AddTo(manager);
    EXPECT_EQ(token.RegistrationCount(), 0u);
    manager.Destroy();
}

TEST(AddToTest, AnOwnerDestroyedAfterSomeSourcesEndedDisposesTheRest) {
    FakeOwner owner;
    Subject<int> kept;
    int heard = 0;
    {
        // Ends before the owner does, so its registration is taken out from beside that of kept.
        // The removal must leave the other one working: kept hears 1 and is cut off by Destroy
        // before 2.
        Subject<int> gone;
        gone.Subscribe([](int) {}).AddTo(owner);
        kept.Subscribe([&](int) { ++heard; }).AddTo(owner);
    }
    kept.OnNext(1);
    owner.Destroy();
    kept.OnNext(2);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(kept.HasObservers());
}

}  // namespace
}  // namespace engine
