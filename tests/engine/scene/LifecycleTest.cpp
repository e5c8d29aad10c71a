/*
 * Follows components and objects from creation to destruction and checks when each hook runs.
 * Recorder components append to a journal, and the tests compare it before and after Step, which
 * separates what happens inside a call from what waits for a frame. Awake, OnEnable and OnDisable
 * come at once with the change that causes them, while Start and a deferred destroy wait for the
 * next Step. The later tests cover handles, templates, lookups and objects made in the middle of a
 * frame.
 */
#include <gmock/gmock.h>

#include "engine/scene/Template.h"
#include "tests/engine/scene/Recorder.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : public SceneFixture {
  protected:
    Journal journal;
};

TEST_F(LifecycleTest, ActiveObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& go = GameObject::Create("a");
    go.AddComponent<Recorder>(journal, "a");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
    Step();
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update"));

    World::Destroy(&go);
    EXPECT_EQ(journal.size(), 4u) << "destroy is deferred to the end of the frame";
    Step();
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable",
                                     "a.OnDestroy"));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationToAwakeAndStart) {
    auto& go = GameObject::Create("a");
    // Switched off before the component is added; on an active object AddComponent would run Awake
    // and OnEnable at once.
    go.SetActive(false);
    auto& rec = go.AddComponent<Recorder>(journal, "a");
    Step(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(rec.updates, 0);

    go.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
    Step();
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update"));
}

TEST_F(LifecycleTest, DeactivatingAParentStopsItsChildren) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    auto& grandchild = GameObject::Create("grandchild", &child.transform());
    auto& rec = grandchild.AddComponent<Recorder>(journal, "g");
    Step();
    ASSERT_EQ(rec.updates, 1);

    parent.SetActive(false);
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    // Deactivating an ancestor leaves the object's own flag alone, which is how it can wake again
    // without being told.
    EXPECT_TRUE(grandchild.ActiveSelf());
    EXPECT_EQ(journal.back(), "g.OnDisable");
    Step(5);
    EXPECT_EQ(rec.updates, 1);

    // A child that is inactive itself stays asleep when the parent wakes.
    child.SetActive(false);
    // The grandchild needs each link above it active, so with child still off this brings no hook,
    // and the last entry remains the earlier OnDisable.
    parent.SetActive(true);
    EXPECT_EQ(journal.back(), "g.OnDisable");
    child.SetActive(true);
    EXPECT_EQ(journal.back(), "g.OnEnable");
    Step();
    EXPECT_EQ(rec.updates, 2);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButItsObjectStaysActive) {
    auto& go = GameObject::Create("a");
    auto& rec = go.AddComponent<Recorder>(journal, "a");
    Step();
    rec.SetEnabled(false);
    EXPECT_EQ(journal.back(), "a.OnDisable");
    Step(2);
    EXPECT_EQ(rec.updates, 1);
    rec.SetEnabled(true);
    EXPECT_EQ(journal.back(), "a.OnEnable");
}

TEST_F(LifecycleTest, HandlesTestFalseOnceTheObjectIsReallyGone) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    auto& rec = child.AddComponent<Recorder>(journal, "c");
    Ref<GameObject> parentRef = &parent;
    Ref<GameObject> childRef = &child;
    Ref<Recorder> recRef = &rec;
    CancellationToken token = child.GetCancellationTokenOnDestroy();
    bool cancelledWhileAlive = false;
    // The callback looks at the handle while the token is firing. The result is kept in a flag
    // because after Step the handle is empty and could no longer show the order.
    auto registration = token.Register([&] { cancelledWhileAlive = childRef.Get() != nullptr; });

    World::Destroy(&parent);
    World::Destroy(&parent);  // twice is harmless
    EXPECT_TRUE(parentRef && childRef && recRef) << "still alive until the frame ends";
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recRef);
    EXPECT_EQ(recRef.Get(), nullptr);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(cancelledWhileAlive) << "the token fires while the object still exists";
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(LifecycleTest, OnDestroyMayRescueAChildOrLeaveAnEffectBehind) {
    struct Rescuer : Component {
        Transform* keep = nullptr;
        void OnDestroy() override {
            // The hook runs while the tree is still linked, so a child detached here escapes the
            // destruction. The debris goes the other way: it is parented to the dying object and
            // must be swept up although it did not exist when the destroy began.
            keep->SetParent(nullptr);
            GameObject::Create("debris", &transform());
        }
    };
    auto& parent = GameObject::Create("parent");
    auto& rescued = GameObject::Create("rescued", &parent.transform());
    parent.AddComponent<Rescuer>().keep = &rescued.transform();
    Ref<GameObject> rescuedRef = &rescued;
    World::Destroy(&parent);
    Step();
    EXPECT_TRUE(rescuedRef) << "moved out of the tree before it went";
    EXPECT_EQ(rescued.transform().Parent(), nullptr);
    EXPECT_EQ(World::Find("debris"), nullptr) << "made inside the dying tree, gone with it";
    // Only the rescued object is left; parent and debris are both gone.
    EXPECT_EQ(World::ObjectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    auto& go = GameObject::Create("a");
    auto& rec = go.AddComponent<Recorder>(journal, "a");
    Ref<Recorder> ref = &rec;
    // Destroying a component is deferred just like destroying an object, so the handle is tested
    // after the Step.
    World::Destroy(&rec);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(go.IsAlive());
    EXPECT_EQ(journal.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, TemplateInstancesAreNamedLikeTheTemplateAndAwakeTogether) {
    struct Peer : Component {
        bool sawSibling = false;
        // The builder adds Peer before Recorder, so an Awake run directly from AddComponent would
        // find no sibling and leave this false.
        void Awake() override { sawSibling = gameObject().GetComponent<Recorder>() != nullptr; }
    };
    Template coin("Coin", [&](GameObject& root) {
        // This name must not survive: both instances are expected to be called Coin.
        root.SetName("renamed by builder");
        root.AddComponent<Peer>();
        root.AddComponent<Recorder>(journal, "coin");
        GameObject::Create("Sparkle", &root.transform());
    });
    GameObject& a = coin.Instantiate();
    GameObject& b = coin.Instantiate();
    EXPECT_EQ(a.Name(), "Coin");
    EXPECT_EQ(b.Name(), "Coin");
    EXPECT_TRUE(a.GetComponent<Peer>()->sawSibling) << "Awake runs after the whole tree exists";
    // Two instances were made, yet each root has one Sparkle, so the builder's children go to the
    // instance being built.
    EXPECT_EQ(a.transform().ChildCount(), 1);
    EXPECT_NE(&a, &b);

    Template hidden(
        "Hidden", [](GameObject&) {}, false);
    // The false passed as the last argument makes instances start switched off.
    EXPECT_FALSE(hidden.Instantiate().ActiveSelf());
}

TEST_F(LifecycleTest, FindObjectOfTypeSeesInactiveObjectsOnlyWhenAsked) {
    auto& go = GameObject::Create("a");
    auto& rec = go.AddComponent<Recorder>(journal, "a");
    go.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), &rec);
    go.SetActive(true);
    EXPECT_EQ(FindObjectOfType<Recorder>(), &rec);
    EXPECT_EQ(World::FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        Journal* journal = nullptr;
        Recorder* spawned = nullptr;
        void Update() override {
            // Spawns once; without the test each later frame would add another object and more
            // journal entries.
            if (!spawned)
                spawned = &GameObject::Create("late").AddComponent<Recorder>(*journal, "late");
        }
    };
    auto& spawner = GameObject::Create("spawner").AddComponent<Spawner>();
    // Must be set before the first Step, since Update dereferences the pointer.
    spawner.journal = &journal;
    Step();
    // The new object awakes inside the running Update phase but gets neither Start nor Update in
    // that frame, so a spawner cannot make its creations run early.
    EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable"));
    Step();
    EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable", "late.Start", "late.Update"));
}

}  // namespace
}  // namespace engine::testing
