/*
 * Changes a ReactiveCollection and compares the exact sequence of events it sends. EventLog
 * subscribes to all five event streams and writes them into one list, so the order between streams
 * can be checked as well as their contents. A change sends its own event first and then the new
 * count, if the count changed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCollection.h"

namespace engine {
namespace {

// Records every event of a collection as one readable line.
struct EventLog {
    // The callbacks capture `this`, so a log must stay at the address where it was built.
    explicit EventLog(ReactiveCollection<std::string>& items) {
        items.ObserveAdd()
            .Subscribe(
                [this](const auto& e) { Push("add " + std::to_string(e.index) + " " + e.value); })
            .AddTo(bag);
        items.ObserveRemove()
            .Subscribe([this](const auto& e) {
                Push("remove " + std::to_string(e.index) + " " + e.value);
            })
            .AddTo(bag);
        items.ObserveReplace()
            .Subscribe([this](const auto& e) {
                Push("replace " + std::to_string(e.index) + " " + e.oldValue + "->" + e.newValue);
            })
            .AddTo(bag);
        items.ObserveReset().Subscribe([this](Unit) { Push("reset"); }).AddTo(bag);
        items.ObserveCountChanged()
            .Subscribe([this](std::size_t n) { Push("count " + std::to_string(n)); })
            .AddTo(bag);
    }
    void Push(std::string line) { lines.push_back(std::move(line)); }

    std::vector<std::string> lines;
    // Declared after lines, and so destroyed before it: the subscriptions end while the list they
    // write to still exists.
    CompositeDisposable bag;
};

TEST(ReactiveCollectionTest, EachChangeSendsItsEventAfterTheListChanged) {
    ReactiveCollection<std::string> items;
    EventLog log(items);
    std::size_t countSeenInAdd = 0;
    // Reads the collection from inside the event. The last add takes the list from one item to
    // two, so 2 is seen only if the list changes before the event goes out.
    Disposable probe =
        items.ObserveAdd().Subscribe([&](const auto&) { countSeenInAdd = items.Count(); });

    items.Add("gem");
    items.Insert(0, "key");
    items.Replace(1, "bomb");
    EXPECT_TRUE(items.Remove("key"));
    // Removing a value that is not there returns false and leaves no line in the log.
    EXPECT_FALSE(items.Remove("missing"));
    items.Add("rock");
    items.RemoveAt(0);
    items.Clear();
    // Clearing an empty list still sends a reset, but no count, since that was 0 already. This is
    // why the expected log ends with a lone "reset".
    items.Clear();

    EXPECT_EQ(countSeenInAdd, 2u);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"add 0 gem", "count 1", "add 0 key", "count 2",
                                                   "replace 1 gem->bomb", "remove 0 key", "count 1",
                                                   "add 1 rock", "count 2", "remove 0 bomb",
                                                   "count 1", "reset", "count 0", "reset"}));
    EXPECT_TRUE(items.Empty());
}

TEST(ReactiveCollectionTest, IndexOutsideTheListThrowsAndSendsNothing) {
    ReactiveCollection<std::string> items{"a"};
    EventLog log(items);
    // With one item, 0 is the only index that holds something. The other calls try 1, the first
    // index past it, while Insert is tried at 2.
    EXPECT_THROW(items.Insert(2, "x"), std::out_of_range);
    EXPECT_THROW(items.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(items.Replace(1, "x"), std::out_of_range);
    EXPECT_THROW(static_cast<void>(items[1]), std::out_of_range);
    // A refused change leaves no trace, neither an event nor a different count.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(items.Count(), 1u);
}

}  // namespace
}  // namespace engine
