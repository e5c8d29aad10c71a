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
    score.SetValue(5);
    EXPECT_EQ(seen, std::vector<int>{5});
    score.SetValueAndForceNotify(5);
    EXPECT_EQ(seen, (std::vector<int>{5, 5}));
}

TEST(ReactivePropertyTest, SubscriberSettingTheValueDoesNotRewriteWhatOthersHear) {
    ReactiveProperty<int> level(0);
    std::vector<int> seenByLast;
    Disposable clamp = level.Subscribe([&](int v) {
        if (v > 10)
            level.SetValue(10);
    });
    Disposable last = level.Subscribe([&](int v) { seenByLast.push_back(v); });
    level.SetValue(15);
    // The clamp's nested change arrives first, then the original 15, as it was set.
    EXPECT_EQ(seenByLast, (std::vector<int>{0, 10, 15}));
    EXPECT_EQ(level.Value(), 10);
}

TEST(ReactivePropertyTest, StreamHandsTheCurrentValueToEachSubscriber) {
    std::optional<ReactiveProperty<int>> lives(std::in_place, 2);
    Observable<int> stream = *lives;
    std::vector<int> seen;
    {
        Disposable a = stream.Subscribe([&](int v) { seen.push_back(v); });
        lives->SetValue(1);
    }
    lives->SetValue(0);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));

    lives.reset();
    Disposable afterDeath = stream.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace engine
