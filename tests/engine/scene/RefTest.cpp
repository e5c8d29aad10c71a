// Weak handles. Pins Ref == Ref comparing addresses: a handle to a dead object equalled
// a handle to a new object made at the reused address (seen with a normal allocator,
// ASAN_OPTIONS=quarantine_size_mb=0, and in optimised builds, whose component pool reuses
// blocks at once). Handles now name objects by instance id, which is never reused.

#include <gtest/gtest.h>

#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

struct Coin : Component {};

class RefTest : public SceneFixture {};

TEST_F(RefTest, AHandleToADeadObjectNeverEqualsOneToANewObjectAtTheSameAddress) {
    Coin& first = GameObject::Create("first").AddComponent<Coin>();
    const void* address = &first;
    Ref<Coin> dead = &first;
    World::Destroy(&first.gameObject());
    Step();  // freed at the end of the frame
    ASSERT_FALSE(dead);

    Ref<Coin> atTheSameAddress;
    for (int i = 0; i < 2000 && !atTheSameAddress; ++i) {
        Coin& coin = GameObject::Create("later").AddComponent<Coin>();
        if (&coin == address)
            atTheSameAddress = &coin;
    }
    EXPECT_FALSE(dead) << "its life slot now names another object";
    EXPECT_EQ(dead.Get(), nullptr);
    if (atTheSameAddress) {
        EXPECT_TRUE(atTheSameAddress);
        EXPECT_FALSE(dead == atTheSameAddress);
        EXPECT_FALSE(dead == atTheSameAddress.Get());
    } else {
        RecordProperty("address_reused", "no");  // this allocator kept the block back
    }
}

TEST_F(RefTest, HandlesCompareByIdentityAliveOrDead) {
    Coin& coin = GameObject::Create("coin").AddComponent<Coin>();
    Ref<Coin> a = &coin;
    Ref<Coin> copy = a;
    Ref<Component> widened = a;
    Ref<Coin> other = &GameObject::Create("other").AddComponent<Coin>();
    EXPECT_TRUE(a == copy);
    EXPECT_TRUE(Ref<Component>(copy) == widened);
    EXPECT_FALSE(a == other);
    EXPECT_EQ(a.InstanceId(), coin.InstanceId());

    World::DestroyImmediate(&coin);
    EXPECT_TRUE(a == copy) << "still the same (dead) object";
    EXPECT_TRUE(a == nullptr) << "what it points at is gone";
    EXPECT_FALSE(a == Ref<Coin>()) << "a dead handle still names its object";
    EXPECT_EQ(Ref<Coin>(&coin).Get(), nullptr) << "a handle made from a dead object is empty";
    Ref<Coin> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == Ref<Coin>(nullptr));
}

}  // namespace
}  // namespace engine::testing
