/*
 * Sends values through chains of Where, Select, Skip and First and compares what arrives at the
 * end. What an operator remembers, such as how many values Skip has dropped, belongs to one
 * subscription and not to the Observable, which can be subscribed to repeatedly. A Subject starts
 * silent, while a ReactiveProperty sends its current value during Subscribe, so that value passes
 * through the operators too. The returned handles are kept in variables because dropping one would
 * unsubscribe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace engine {
namespace {

TEST(OperatorsTest, WhereSelectAndSkipChain) {
    Subject<int> numbers;
    std::vector<std::string> seen;
    Disposable subscription = numbers.AsObservable()
                                  .Where([](int v) { return v % 2 == 0; })
                                  .Skip(1)
                                  .Select([](int v) { return "#" + std::to_string(v); })
                                  .Subscribe([&](const std::string& s) { seen.push_back(s); });
    // Where lets 2, 4 and 6 through, Skip drops the 2 and Select formats the rest. The order
    // matters: with Skip ahead of Where, the 1 would be dropped and "#2" would appear.
    for (int v = 1; v <= 7; ++v)
        numbers.OnNext(v);
    EXPECT_EQ(seen, (std::vector<std::string>{"#4", "#6"}));
}

TEST(OperatorsTest, SkipCountsPerSubscription) {
    Subject<int> numbers;
    Observable<int> skipped = numbers.AsObservable().Skip(1);
    std::vector<int> a, b;
    // The first subscriber uses up its skip on 1. The second joins later and spends its own on 2,
    // so it hears only 3.
    Disposable first = skipped.Subscribe([&](int v) { a.push_back(v); });
    numbers.OnNext(1);
    Disposable second = skipped.Subscribe([&](int v) { b.push_back(v); });
    numbers.OnNext(2);
    numbers.OnNext(3);
    EXPECT_EQ(a, (std::vector<int>{2, 3}));
    EXPECT_EQ(b, (std::vector<int>{3}));
}

TEST(OperatorsTest, FirstTakesOneValueThenEndsAndLetsGoOfTheSource) {
    Subject<int> numbers;
    std::vector<std::string> log;
    // First completes right after its value, which logs "end" and releases the source even though
    // the handle is still held.
    Disposable subscription = numbers.AsObservable().First().Subscribe(
        [&](int v) { log.push_back(std::to_string(v)); }, [&] { log.push_back("end"); });
    numbers.OnNext(1);
    numbers.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "end"}));
    EXPECT_FALSE(numbers.HasObservers());
}

TEST(OperatorsTest, FirstOfAPropertyAnswersDuringSubscribe) {
    ReactiveProperty<int> depth(7);
    std::vector<int> seen;
    // The value arrives, and First finishes, before Subscribe has returned the handle. The later
    // change to 8 must find no one listening.
    Disposable subscription =
        depth.AsObservable().First().Subscribe([&](int v) { seen.push_back(v); });
    depth.SetValue(8);
    EXPECT_EQ(seen, std::vector<int>{7});
}

TEST(OperatorsTest, FirstOfAStreamThatEndsEmptyJustEnds) {
    Subject<int> numbers;
    int ends = 0, values = 0;
    Disposable subscription =
        numbers.AsObservable().First().Subscribe([&](int) { ++values; }, [&] { ++ends; });
    // Completion is passed on even though no value came, and no value is made up in its place.
    numbers.OnCompleted();
    EXPECT_EQ(values, 0);
    EXPECT_EQ(ends, 1);
}

// Pins: the current value went to a copy of the operator chain, so Skip(1) on a property
// also dropped the first real change.
TEST(OperatorsTest, SkipOnAPropertyCountsTheCurrentValueOnce) {
    struct Case {
        std::size_t skip;
        std::vector<int> heard;
    };
    // Each subscriber is offered 10, 9 and 8, and the 10 uses up one skip like any other value.
    // Skip(1) therefore hears 9 and 8, and Skip(2) only 8.
    const Case cases[] = {{0, {10, 9, 8}}, {1, {9, 8}}, {2, {8}}};
    for (const auto& c : cases) {
        ReactiveProperty<int> hp(10);
        std::vector<int> heard;
        // The Where passes everything. It is there to put a second operator between the property
        // and Skip.
        Disposable subscription =
            hp.AsObservable().Where([](int) { return true; }).Skip(c.skip).Subscribe([&](int v) {
                heard.push_back(v);
            });
        hp.SetValue(9);
        hp.SetValue(8);
        EXPECT_EQ(heard, c.heard) << "Skip(" << c.skip << ")";
    }
}

}  // namespace
}  // namespace engine
