/*
 * Checks what subscribers of a ReactiveProperty hear and in what order. Subscribing delivers the
 * current value before the call returns, and a later SetValue notifies only if the value differs.
 * A subscriber may set the property from its own callback, and then everyone must end on the final
 * value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/rx/ReactiveProperty.h"

namespace engine {
namespace {

TEST(ReactivePropertyTest, NewSubscriberHearsTheCurrentValueAtOnce) {
    ReactiveProperty<int> health(3);
    std::vector<int> seen;
    Disposable subscription = health.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<int>{3});
    health.SetValue(2);
    EXPECT_EQ(seen, (std::vector<int>{3, 2}));
    EXPECT_EQ(health.Value(), 2);
}

TEST(ReactivePropertyTest, EqualValueIsSilentUnlessForced) {
    ReactiveProperty<int> score(5);
    std::vector<int> seen;
    Disposable subscription = score.Subscribe([&](int v) { seen.push_back(v); });
    // Equal to the current value, so nothing is sent. The forced call below sends the same 5
    // again.
    score.SetValue(5);
    EXPECT_EQ(seen, std::vector<int>{5});
    score.SetValueAndForceNotify(5);
    EXPECT_EQ(seen, (std::vector<int>{5, 5}));
}

// Pins: a subscriber that clamped the value left later subscribers on the unclamped
// value, which the old notification delivered after the new one.
TEST(ReactivePropertyTest, ANestedSetLeavesEverySubscriberOnTheFinalValue) {
    ReactiveProperty<int> health(0);
    std::vector<int> seenBefore, seenAfter;
    Disposable before = health.Subscribe([&](int v) { seenBefore.push_back(v); });
    // The clamp sits between the two recorders. On 150, before hears it first, then the nested set
    // sends 100 to everyone. When the outer round resumes, its 150 is outdated and after does not
    // get it.
    Disposable clamp = health.Subscribe([&](int v) {
        if (v > 100)
            health.SetValue(100);
    });
    Disposable after = health.Subscribe([&](int v) { seenAfter.push_back(v); });
    health.SetValue(150);
    EXPECT_EQ(health.Value(), 100);
    EXPECT_EQ(seenBefore, (std::vector<int>{0, 150, 100}));
    EXPECT_EQ(seenAfter, (std::vector<int>{0, 100})) << "never 150 after 100";

    // The same when the clamp answers a new subscriber's first call.
    health.SetValueAndForceNotify(100);
    // The clamp is called with 100 during Subscribe and sets 50 before its handle exists. The
    // older subscribers must hear that change as well.
    Disposable lateClamp = health.Subscribe([&](int v) {
        if (v > 50)
            health.SetValue(50);
    });
    EXPECT_EQ(seenBefore.back(), 50);
    EXPECT_EQ(seenAfter.back(), 50);
}

TEST(ReactivePropertyTest, StreamHandsTheCurrentValueToEachSubscriber) {
    std::optional<ReactiveProperty<int>> lives(std::in_place, 2);
    // The stream does not keep the property alive, which is what lets the reset below end it.
    Observable<int> stream = *lives;
    std::vector<int> seen;
    {
        // The handle lasts only for this block, so the change to 0 after it goes unheard.
        Disposable a = stream.Subscribe([&](int v) { seen.push_back(v); });
        lives->SetValue(1);
    }
    lives->SetValue(0);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));

    lives.reset();
    // Subscribing after the property's death is allowed and delivers nothing, not even the last
    // value.
    Disposable afterDeath = stream.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace engine
