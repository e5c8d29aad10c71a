/*
 * Exercises the pooling of scene objects: an instance is rented from a template, handed back with
 * RePool and kept inactive under a holder object until the next rent. The fixture starts a scene
 * and adds one PoolManager before each test, and the tests then go through its static calls or
 * through Instance(). Pools are found by the template's name, so tests that share the "Coin"
 * template share a name but not a pool, each having its own manager. Counts are compared as
 * PoolStatus pairs, rented first and waiting second.
 */
#include <gtest/gtest.h>

#include "game/kit/PoolManager.h"
#include "tests/support/SceneFixture.h"

namespace VelmoraKit::Common {
namespace {

using engine::ComponentTemplate;
using engine::GameObject;
using engine::Template;

struct Coin : engine::Component {};
struct Heart : engine::Component {};

// The base SetUp has to run first, since AddManager puts the manager into the scene it prepares.
class PoolTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AddManager<PoolManager>();
    }

    // The position is set in the builder so that a test can tell that a rented clone carries the
    // template's own transform.
    ComponentTemplate<Coin> coin{"Coin", [](GameObject& root) {
                                     root.AddComponent<Coin>();
                                     root.transform().SetPosition({3, 4, 0});
                                 }};
    Template plain{"Spark", nullptr};
};

TEST_F(PoolTest, ReturnedInstanceIsRentedAgainAndStaysInactive) {
    Coin* first = PoolManager::Rent<Coin>(coin);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Coin") << "clones carry the template's name, no suffix";
    EXPECT_EQ(first->transform().Position(), (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(first->transform().Parent(), nullptr);

    PoolManager::RePool(first);
    EXPECT_FALSE(first->gameObject().ActiveSelf());
    GameObject* holder = PoolManager::Instance()->PoolParent("Coin");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Name(), "Pool_Coin");
    EXPECT_EQ(holder->transform().Parent(), &PoolManager::Instance()->transform());
    EXPECT_EQ(first->transform().Parent(), &holder->transform());

    // Counted after the first return, when the holder object already exists, so that any
    // difference afterwards could come from the second rent alone.
    std::size_t objects = engine::World::ObjectCount();
    Coin* second = PoolManager::Rent<Coin>(coin);
    EXPECT_EQ(second, first);
    EXPECT_EQ(engine::World::ObjectCount(), objects) << "nothing new was cloned";
    EXPECT_FALSE(second->gameObject().ActiveSelf()) << "renting does not activate";
}

TEST_F(PoolTest, StatusCountsRentsAndReturnsAndIgnoresDoubleReturns) {
    auto& manager = *PoolManager::Instance();
    EXPECT_EQ(manager.GetStatus<Coin>(coin), (PoolStatus{0, 0}));
    // The false argument looks a pool up without creating it, which shows that GetStatus reported
    // zeros for a pool that did not exist.
    EXPECT_EQ(manager.GetPool<Coin>(coin, false), nullptr) << "asking for status made no pool";

    std::vector<PoolStatus> seen;
    auto subscription = manager.ObserveStatus<Coin>(coin).Subscribe(
        [&](const PoolStatus& s) { seen.push_back(s); });
    Coin* a = PoolManager::Rent<Coin>(coin);
    PoolManager::Rent<Coin>(coin);
    PoolManager::Rent<Coin>(coin);
    PoolManager::RePool(a);
    PoolManager::RePool(a);  // second return: nothing changes
    EXPECT_EQ(manager.GetStatus<Coin>(coin), (PoolStatus{2, 1}));
    EXPECT_EQ(seen.front(), (PoolStatus{0, 0})) << "a new subscriber gets the current counts";
    EXPECT_EQ(seen.back(), (PoolStatus{2, 1}));
    // One call on subscribing, three for the rents and one for the first return make five; a sixth
    // would mean that the second return was published.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(PoolTest, WithoutAutoNewAMissingPoolYieldsNoInstance) {
    EXPECT_EQ(PoolManager::Instance()->RentInstance<Coin>(ComponentTemplate<Coin>{"Other", nullptr},
                                                          false),
              nullptr);
}

// Handing back what no pool rented, or asking a pool for another type than it holds, once
// lost the object without a word: a programmer's error now.
using PoolDeathTest = PoolTest;

TEST_F(PoolDeathTest, ReturningAnInstanceNoPoolRentedStopsNamingIt) {
    // The threadsafe style runs the test again from its start in a fresh child process, so SetUp
    // and the lines before the death statement are executed there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject& stranger = GameObject::Create("Stranger");
    Coin& foreign = stranger.AddComponent<Coin>();
    EXPECT_DEBUG_DEATH(PoolManager::RePool(&foreign), "\"Stranger\" was never rented");
}

TEST_F(PoolDeathTest, ANameThatBelongsToAPoolOfAnotherTypeStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ComponentTemplate<Heart> alsoCoin{"Coin", [](GameObject& r) { r.AddComponent<Heart>(); }};
    // The Coin pool must exist before the Heart template asks for the same name, or there would be
    // no type to conflict with.
    ASSERT_NE(PoolManager::Rent<Coin>(coin), nullptr);
    EXPECT_DEBUG_DEATH(PoolManager::Rent<Heart>(alsoCoin), "holds another type");
}

TEST_F(PoolTest, ScenePoolsOfPlainObjectsAndStreams) {
    auto& manager = *PoolManager::Instance();
    int rents = 0, returns = 0;
    auto r1 = manager.OnRent<GameObject>(plain).Subscribe([&](GameObject* const&) { ++rents; });
    auto r2 = manager.OnReturn<GameObject>(plain).Subscribe([&](GameObject* const&) { ++returns; });
    GameObject* spark = PoolManager::Rent<GameObject>(plain);
    ASSERT_NE(spark, nullptr);
    PoolManager::RePool(spark);
    // One rent and one return must each reach their own stream once, for a pool of bare
    // GameObjects as well as for one of components.
    EXPECT_EQ(rents, 1);
    EXPECT_EQ(returns, 1);
}

TEST_F(PoolTest, DestroyedInstancesAreSkippedAndRePoolOfThemDoesNothing) {
    Coin* a = PoolManager::Rent<Coin>(coin);
    PoolManager::RePool(a);
    // The reference is taken while the coin still lives; after Step() carries out the destruction
    // it tests false, whereas the raw pointer would dangle.
    engine::Ref<Coin> gone = a;
    engine::World::Destroy(&a->gameObject());
    Step();
    ASSERT_FALSE(gone);
    PoolManager::RePool(gone.Get());
    // The destroyed coin was waiting in the pool, so this rent has to pass over it and deliver a
    // live one.
    Coin* fresh = PoolManager::Rent<Coin>(coin);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
}

TEST_F(PoolTest, PreloadSpreadsNewInstancesOverFrames) {
    auto& manager = *PoolManager::Instance();
    auto task = manager.PreloadAsync<Coin>(coin, 3);
    EXPECT_EQ(manager.GetStatus<Coin>(coin), (PoolStatus{0, 1})) << "the first one at once";
    // Five frames are more than the two remaining instances need; all three end up waiting and
    // none counts as rented.
    Step(5);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(manager.GetStatus<Coin>(coin), (PoolStatus{0, 3}));
}

TEST_F(PoolTest, PoolsGoWithTheSceneAndAStatusCallbackWithItsLinkObject) {
    // The scene builder adds its own manager, so each load of this scene begins with an empty set
    // of pools.
    engine::SceneRegistry::Register("BlockScene", [] { AddManager<PoolManager>(); });
    engine().Boot("BlockScene");
    GameObject& watcher = GameObject::Create("watcher");
    int calls = 0;
    auto link = PoolManager::Instance()->AddStatusCallback<Coin>(
        coin, [&](const PoolStatus&) { ++calls; }, &watcher);
    PoolManager::Rent<Coin>(coin);
    // The first call came on subscribing with the current counts, the second from the rent.
    EXPECT_EQ(calls, 2);
    engine::World::Destroy(&watcher);
    // Destruction takes effect during the step, so the link object is gone before the next rent
    // changes the counts.
    Step();
    PoolManager::Rent<Coin>(coin);
    EXPECT_EQ(calls, 2) << "the subscription ended with its link object";

    engine::SceneManager::LoadSceneAsync("BlockScene");
    Step(2);
    ASSERT_TRUE(PoolManager::IsRegistered()) << "the new scene's own";
    // Two coins were rented from the former scene's manager; zeros here show that no count
    // survived the load.
    EXPECT_EQ(PoolManager::Instance()->GetStatus<Coin>(coin), (PoolStatus{0, 0}));
}

}  // namespace
}  // namespace VelmoraKit::Common
