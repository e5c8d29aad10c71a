// What the frame caches must never change what components see. Active-in-hierarchy is
// kept on the object, phases skip components that do not override their hook, and
// Start waits in a list of newly enabled components: these tests pin that the cache
// always equals the parent chain and the hooks stay balanced, however hooks interfere;
// that no real override is ever skipped; and that Start still runs exactly once.

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/scene/Hooked.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

// Reads nothing but ActiveSelf, link by link from the object itself up to its root, so the result
// owes nothing to the kept flag and can serve as its reference. One inactive link gives false.
bool ChainActive(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->Parent())
        if (!t->gameObject().ActiveSelf())
            return false;
    return true;
}

class ActivityTest : public SceneFixture {
  protected:
    Journal journal;
};

TEST_F(ActivityTest, CachedActivityFollowsTheChainThroughRandomEditsAndMeddlingHooks) {
    constexpr int kObjects = 12;
    std::vector<GameObject*> objects;
    std::vector<Hooked*> hooks;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(&GameObject::Create("o" + std::to_string(i)));
        hooks.push_back(&objects.back()->AddComponent<Hooked>(journal, std::to_string(i)));
    }
    // A fixed seed repeats the same draws on each run, so a failure can be replayed up to the step
    // named in the trace.
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Some hooks flip other objects while a change is being spread.
    for (int i = 0; i < kObjects; i += 3) {
        // With i at 0, 3, 6 and 9 the targets are 5, 8, 11 and 2, whose own hooks carry no action.
        // A target may still be an ancestor of the object whose hook is running, and then the hook
        // alters the very chain being updated.
        GameObject* target = objects[static_cast<std::size_t>((i + 5) % kObjects)];
        hooks[static_cast<std::size_t>(i)]->onDisable = [target] {
            target->SetActive(!target->ActiveSelf());
        };
        // The target pointer is copied because it ends with this loop pass; objects is taken by
        // reference, which obliges the test to clear the hooks before it returns.
        hooks[static_cast<std::size_t>(i + 1)]->onEnable = [target, &objects] {
            Transform* parent = objects[0] == target ? nullptr : &objects[0]->transform();
            if (!parent || !parent->IsChildOf(target->transform()))  // no cycles
                target->transform().SetParent(parent);
        };
    }
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        GameObject& go = *objects[static_cast<std::size_t>(pick(kObjects))];
        switch (pick(3)) {
            case 0:
                go.SetActive(!go.ActiveSelf());
                break;
            case 1: {
                // Draws 0 to 12, where 12 means no parent and makes the object a root. The draw
                // can also hit go itself or a descendant, which SetParent treats as a broken
                // contract, hence the guard.
                const int chosen = pick(kObjects + 1);
                Transform* parent = chosen == kObjects
                                        ? nullptr
                                        : &objects[static_cast<std::size_t>(chosen)]->transform();
                if (!parent || !parent->IsChildOf(go.transform()))  // no cycles
                    go.transform().SetParent(parent);
                break;
            }
            default: {
                Hooked& h = *hooks[static_cast<std::size_t>(pick(kObjects))];
                h.SetEnabled(!h.Enabled());
            }
        }
        for (int i = 0; i < kObjects; ++i) {
            const GameObject& o = *objects[static_cast<std::size_t>(i)];
            const Hooked& h = *hooks[static_cast<std::size_t>(i)];
            ASSERT_EQ(o.ActiveInHierarchy(), ChainActive(o)) << o.Name();
            const std::string tag = std::to_string(i);
            // Three OnEnable and two OnDisable give 1, right for a live component. A repeated
            // OnEnable would give 2, and a lost OnDisable would leave 1 where 0 is due.
            ASSERT_EQ(CountOf(journal, tag + ".OnEnable") - CountOf(journal, tag + ".OnDisable"),
                      h.IsActiveAndEnabled() ? 1 : 0)
                << o.Name();
        }
        // Frames run at steps 0, 50 and so on up to 350, so fifty edits pile up from one frame to
        // the next.
        if (step % 50 == 0)
            Step();
    }
    for (Hooked* h : hooks) {  // before the journal and the captures go
        h->onEnable = nullptr;
        h->onDisable = nullptr;
    }
}

// One counter per phase hook, reached through every way a component can override.
struct Counts {
    int fixed = 0, update = 0, late = 0, pause = 0;
};

struct PublicOverrides : Component {
    explicit PublicOverrides(Counts& c) : counts(c) {}
    void FixedUpdate() override { ++counts.fixed; }
    void Update() override { ++counts.update; }
    void LateUpdate() override { ++counts.late; }
    void OnApplicationPause(bool) override { ++counts.pause; }
    Counts& counts;
};

// Naming &T::Update from outside a class compiles for a public override but not for a protected or
// private one, so a check for overrides that relies on it would stumble here. The hooks must be
// reached by virtual calls through Component.
class ProtectedOverrides : public Component {
  public:
    explicit ProtectedOverrides(Counts& c) : counts_(c) {}

  protected:
    void FixedUpdate() override { ++counts_.fixed; }
    void Update() override { ++counts_.update; }
    void LateUpdate() override { ++counts_.late; }
    void OnApplicationPause(bool) override { ++counts_.pause; }

  private:
    Counts& counts_;
};

class PrivateOverrides : public Component {
  public:
    explicit PrivateOverrides(Counts& c) : counts_(c) {}

  private:
    void FixedUpdate() override { ++counts_.fixed; }
    void Update() override { ++counts_.update; }
    void LateUpdate() override { ++counts_.late; }
    void OnApplicationPause(bool) override { ++counts_.pause; }
    Counts& counts_;
};

// Overridden in a base of the game's own; the final class adds nothing.
class InheritedOverrides : public ProtectedOverrides {
  public:
    using ProtectedOverrides::ProtectedOverrides;
};

// Nothing can derive from a final class, so a check for overrides that needs a helper subclass of
// the component would not compile for this one.
class FinalOverrides final : public Component {
  public:
    explicit FinalOverrides(Counts& c) : counts_(c) {}

  protected:
    void FixedUpdate() override { ++counts_.fixed; }
    void Update() override { ++counts_.update; }
    void LateUpdate() override { ++counts_.late; }
    void OnApplicationPause(bool) override { ++counts_.pause; }

  private:
    Counts& counts_;
};

// Calls the (empty) base hook first, as some code does out of habit.
struct CallsTheBase : Component {
    explicit CallsTheBase(Counts& c) : counts(c) {}
    void Update() override {
        // The qualified call runs the base body without virtual dispatch, so it does not recurse.
        // A cache that took a run of the base body as proof of no override would wrongly drop this
        // component after one frame.
        Component::Update();
        ++counts.update;
    }
    Counts& counts;
};

TEST_F(ActivityTest, EveryKindOfOverrideOfAPhaseHookIsCalled) {
    Counts publicCounts, protectedCounts, privateCounts, inheritedCounts, finalCounts, baseCounts;
    auto& go = GameObject::Create("phases");
    go.AddComponent<PublicOverrides>(publicCounts);
    go.AddComponent<ProtectedOverrides>(protectedCounts);
    go.AddComponent<PrivateOverrides>(privateCounts);
    go.AddComponent<InheritedOverrides>(inheritedCounts);
    go.AddComponent<FinalOverrides>(finalCounts);
    go.AddComponent<CallsTheBase>(baseCounts);
    go.AddComponent<Hooked>(journal, "plain");
    // Each frame lasts one fixed step of 0.02 s, so three frames bring three steps. The first
    // passes before the components have started, which leaves 2 counted, while Update and
    // LateUpdate follow Start in the same frame and reach 3.
    Step(3, 0.02);
    engine().SetApplicationPaused(true);
    for (const Counts* counts :
         {&publicCounts, &protectedCounts, &privateCounts, &inheritedCounts, &finalCounts}) {
        EXPECT_EQ(counts->fixed, 2) << "the first frame's fixed step comes before Start";
        EXPECT_EQ(counts->update, 3);
        EXPECT_EQ(counts->late, 3);
        EXPECT_EQ(counts->pause, 1);
    }
    EXPECT_EQ(baseCounts.update, 3);
}

TEST_F(ActivityTest, StartRunsOnceBeforeTheFirstUpdateWhateverTheToggling) {
    auto& go = GameObject::Create("a");
    auto& toggled = go.AddComponent<Hooked>(journal, "t");
    auto& late = go.AddComponent<Hooked>(journal, "l");
    // Each enable could put the component on the waiting list again; a duplicate entry would show
    // up as a second Start.
    toggled.SetEnabled(false);
    toggled.SetEnabled(true);
    toggled.SetEnabled(false);
    toggled.SetEnabled(true);
    late.SetEnabled(false);
    Step(2);
    EXPECT_EQ(CountOf(journal, "t.Start"), 1);
    EXPECT_EQ(CountOf(journal, "t.Update"), 2);
    EXPECT_EQ(CountOf(journal, "l.Start"), 0) << "a disabled component waits";

    go.SetActive(false);
    late.SetEnabled(true);
    Step();
    EXPECT_EQ(CountOf(journal, "l.Start"), 0) << "and so does one on an inactive object";
    go.SetActive(true);
    // Start and the first Update share the first of these frames, so two frames give two updates.
    Step(2);
    EXPECT_EQ(CountOf(journal, "l.Start"), 1);
    EXPECT_EQ(CountOf(journal, "l.Update"), 2);
    // The object's deactivation and return enabled this component again, yet it must not start a
    // second time.
    EXPECT_EQ(CountOf(journal, "t.Start"), 1);
}

}  // namespace
}  // namespace engine::testing
