/*
 * Checks how a Subject delivers values while its list of observers changes under it. Observers are
 * called in subscription order, and a callback may unsubscribe itself or others, subscribe more,
 * send again, complete the subject or even destroy it. One removed during a broadcast is skipped
 * from then on, and one added waits for the next value. Dropping a handle unsubscribes, so the
 * tests keep each one in a variable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"

namespace engine {
namespace {

TEST(SubjectTest, SendsValuesInSubscriptionOrderUntilDisposed) {
    Subject<int> subject;
    std::vector<std::string> log;
    Disposable a = subject.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    Disposable b = subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    // Removing the first observer must not disturb the second, which hears both values.
    a.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(SubjectTest, ObserverMayUnsubscribeItselfDuringOnNext) {
    Subject<int> subject;
    std::vector<int> seen;
    // Declared ahead of the subscription so that the callback can refer to it. It is filled in
    // before the first value is sent.
    Disposable self;
    self = subject.Subscribe([&](int v) {
        seen.push_back(v);
        self.Dispose();  // destroys nothing while this callback runs
    });
    // Multiplying by ten tells the two observers apart in one list. Its 10 shows that the
    // self-removal just before did not make the broadcast skip it.
    Disposable other = subject.Subscribe([&](int v) { seen.push_back(v * 10); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(SubjectTest, ObserverUnsubscribedByAnEarlierOneIsSkippedInTheSameBroadcast) {
    Subject<int> subject;
    std::vector<int> seen;
    Disposable later;
    // Captures later by reference while it is still empty. The next line fills it, so the first
    // broadcast already removes the second observer before its turn.
    Disposable first = subject.Subscribe([&](int) { later.Dispose(); });
    later = subject.Subscribe([&](int v) { seen.push_back(v); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_TRUE(seen.empty());
}

TEST(SubjectTest, ObserverAddedDuringOnNextFirstHearsTheNextValue) {
    Subject<int> subject;
    std::vector<int> lateSeen;
    // Holds the handles of observers added in the callback, which would otherwise unsubscribe as
    // soon as it returned.
    std::vector<Disposable> added;
    Disposable adder = subject.Subscribe(
        [&](int) { added.push_back(subject.Subscribe([&](int v) { lateSeen.push_back(v); })); });
    subject.OnNext(1);
    EXPECT_TRUE(lateSeen.empty());
    // This broadcast adds a second late observer, which does not hear the 2 either, so the value
    // is recorded once.
    subject.OnNext(2);
    EXPECT_EQ(lateSeen, std::vector<int>{2});  // from the one added during 1
}

TEST(SubjectTest, NestedOnNextReachesEveryone) {
    Subject<int> subject;
    std::vector<int> seen;
    // The 2 is sent in full before the outer broadcast reaches tail, which therefore hears 2 and
    // then 1. Unlike a property, a subject drops no outdated value.
    Disposable relay = subject.Subscribe([&](int v) {
        if (v == 1)
            subject.OnNext(2);
    });
    Disposable tail = subject.Subscribe([&](int v) { seen.push_back(v); });
    subject.OnNext(1);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
}

TEST(SubjectTest, CompletedSubjectDropsValuesAndCompletesNewSubscribersAtOnce) {
    Subject<int> subject;
    std::vector<std::string> log;
    Disposable early = subject.Subscribe([&](int v) { log.push_back(std::to_string(v)); },
                                         [&] { log.push_back("end"); });
    subject.OnNext(1);
    subject.OnCompleted();
    // A second completion is silent, so "end" is logged once. The 2 that follows is dropped.
    subject.OnCompleted();
    subject.OnNext(2);
    // A subscriber that comes too late is told of the end during Subscribe and is not kept.
    Disposable late = subject.Subscribe([&](int) { log.push_back("late value"); },
                                        [&] { log.push_back("late end"); });
    EXPECT_EQ(log, (std::vector<std::string>{"1", "end", "late end"}));
    EXPECT_TRUE(subject.IsCompleted());
    EXPECT_FALSE(subject.HasObservers());
}

TEST(SubjectTest, CompletingDuringOnNextStopsTheRestOfTheBroadcast) {
    Subject<int> subject;
    std::vector<std::string> log;
    // Completion reaches the second observer from inside the first one's callback. Its turn for
    // the value then no longer comes, so it logs "end" alone.
    Disposable first = subject.Subscribe([&](int) { subject.OnCompleted(); });
    Disposable second =
        subject.Subscribe([&](int) { log.push_back("value"); }, [&] { log.push_back("end"); });
    subject.OnNext(1);
    EXPECT_EQ(log, std::vector<std::string>{"end"});
}

TEST(SubjectTest, ObserverMayDestroyTheSubjectDuringOnNext) {
    auto subject = std::make_unique<Subject<int>>();
    int after = 0;
    // This callback destroys the subject that is calling it, so the running closure and the
    // observer list have to survive until the broadcast is over. Unlike completion, destruction
    // does not cut it short: next still hears the value.
    Disposable killer = subject->Subscribe([&](int) { subject.reset(); });
    Disposable next = subject->Subscribe([&](int) { ++after; });
    subject->OnNext(1);
    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(after, 1);
    // Handles outliving their subject dispose quietly.
    killer.Dispose();
}

TEST(SubjectTest, StreamOfADestroyedSubjectSubscribesToNothing) {
    std::optional<Subject<int>> subject(std::in_place);
    // The stream does not own the subject. Once that is gone, a new subscriber gets neither a
    // value nor an end, whereas a completed subject would report its end.
    Observable<int> stream = *subject;
    subject.reset();
    bool called = false;
    Disposable subscription = stream.Subscribe([&](int) { called = true; }, [&] { called = true; });
    EXPECT_FALSE(called);
}

TEST(SubjectTest, UnitSubjectFiresWithoutArgument) {
    Subject<Unit> fired;
    int count = 0;
    Disposable subscription = fired.Subscribe([&](Unit) { ++count; });
    // A Unit carries no information, so OnNext can be called without one.
    fired.OnNext();
    EXPECT_EQ(count, 1);
}

// Removal only marks and sweeps later; the survivors must keep their order through it.
TEST(SubjectTest, SubscribersDisposedInAnyOrderLeaveTheRestInTheirOrder) {
    Subject<int> subject;
    std::vector<int> heard;
    std::vector<Disposable> subscriptions;
    for (int i = 0; i < 1000; ++i)
        subscriptions.push_back(subject.Subscribe([&heard, i](int) { heard.push_back(i); }));
    // Disposes from the back and keeps the multiples of three, which leaves 334 observers spread
    // through the list. They must be called in the order 0, 3, 6 up to 999.
    for (int i = 999; i >= 0; --i)
        if (i % 3 != 0)
            subscriptions[static_cast<std::size_t>(i)].Dispose();
    subject.OnNext(0);
    std::vector<int> expected;
    for (int i = 0; i < 1000; i += 3)
        expected.push_back(i);
    EXPECT_EQ(heard, expected);
    // Many of these handles were disposed above, and disposing them again does nothing. With the
    // remaining ones gone, the subject must report no observers.
    for (auto& s : subscriptions)
        s.Dispose();
    EXPECT_FALSE(subject.HasObservers());
}

}  // namespace
}  // namespace engine
