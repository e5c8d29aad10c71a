// Destroying from inside hooks and callbacks. Pins the use-after-free of walks over
// precomputed lists of raw pointers (LiveComponentsOf, DestroyTree, the activity walk)
// when DestroyImmediate runs from OnDestroy, OnDisable, OnEnable, Update or a token
// callback: any destroy from any hook is safe, and every component gets each of its
// hooks at most once, in a balanced order.

#include <gmock/gmock.h>

#include <map>

#include "engine/core/Log.h"

#include "tests/engine/scene/Hooked.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

// P (components p and b) with a child C (component c), and an unrelated Q (q), made
// after P so that its Update comes later in a frame.
struct Field {
    GameObject* P = nullptr;
    GameObject* C = nullptr;
    GameObject* Q = nullptr;
    Hooked* p = nullptr;
    Hooked* b = nullptr;
    Hooked* c = nullptr;
    Hooked* q = nullptr;
    CancellationRegistration registration;
};

struct Case {
    const char* name;
    std::function<void(Field&)> arm;
    std::function<void(Field&)> trigger;
    std::vector<std::string> dead;
    std::vector<std::string> neverAwoken;
    bool parentStartsInactive = false;
    // Destroyed before its turn in the frame: its Update never comes.
    bool qMissesTheFrame = false;
};

// Runs once: the raw pointers a case holds are only good until the frame ends.
void Once(std::function<void()>& slot, std::function<void()> action) {
    slot = [&slot, action] {
        slot = nullptr;
        action();
    };
}

void DestroyParent(Field& f) {
    World::Destroy(f.P);
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a parent's OnDestroy destroys its child",
         [](Field& f) { Once(f.p->onDestroy, [&f] { World::DestroyImmediate(f.C); }); },
         DestroyParent,
         {"p", "b", "c"},
         {}},
        {"OnDestroy destroys a sibling component",
         [](Field& f) { Once(f.p->onDestroy, [&f] { World::DestroyImmediate(f.b); }); },
         DestroyParent,
         {"p", "b", "c"},
         {}},
        {"OnDisable destroys a sibling component",
         [](Field& f) { Once(f.p->onDisable, [&f] { World::DestroyImmediate(f.b); }); },
         [](Field& f) { f.P->SetActive(false); },
         {"b"},
         {}},
        {"OnDisable destroys its own object",
         [](Field& f) { Once(f.p->onDisable, [&f] { World::DestroyImmediate(f.P); }); },
         [](Field& f) { f.P->SetActive(false); },
         {"p", "b", "c"},
         {}},
        {"OnEnable destroys a child that was never awoken",
         [](Field& f) { Once(f.p->onEnable, [&f] { World::DestroyImmediate(f.C); }); },
         [](Field& f) { f.P->SetActive(true); },
         {"c"},
         {"c"},
         true},
        {"Update destroys an object whose Update comes later",
         [](Field& f) { Once(f.p->onUpdate, [&f] { World::DestroyImmediate(f.Q); }); },
         [](Field&) {},
         {"q"},
         {},
         false,
         true},
        {"OnDestroy destroys its object and itself again, every way",
         [](Field& f) {
             Once(f.p->onDestroy, [&f] {
                 World::DestroyImmediate(f.P);
                 World::Destroy(f.P);
                 World::DestroyImmediate(f.p);
                 World::Destroy(f.b);
             });
         },
         DestroyParent,
         {"p", "b", "c"},
         {}},
        {"a child's token callback destroys its dying parent and an unrelated object",
         [](Field& f) {
             f.registration = f.c->GetCancellationTokenOnDestroy().Register([&f] {
                 World::DestroyImmediate(f.Q);
                 World::DestroyImmediate(f.P);
             });
         },
         DestroyParent,
         {"p", "b", "c", "q"},
         {}},
        {"OnDestroy moves an awake object into the dying tree",
         [](Field& f) {
             Once(f.p->onDestroy, [&f] { f.Q->transform().SetParent(&f.P->transform()); });
         },
         DestroyParent,
         {"p", "b", "c", "q"},
         {}},
        {"OnDisable rescues the child, which wakes again outside",
         [](Field& f) { Once(f.p->onDisable, [&f] { f.C->transform().SetParent(nullptr); }); },
         DestroyParent,
         {"p", "b"},
         {}},
    };
    return cases;
}

class DestroyFromHooksTest : public SceneFixture {
  protected:
    Journal journal;  // outlives the engine, whose teardown still writes to it
};

TEST_F(DestroyFromHooksTest, AnyDestroyFromAnyHookIsSafeAndRunsEachHookOnce) {
    for (const Case& test : Cases()) {
        SCOPED_TRACE(test.name);
        journal.clear();
        Field f;
        f.P = &GameObject::Create("P");
        if (test.parentStartsInactive)
            f.P->SetActive(false);
        f.C = &GameObject::Create("C", &f.P->transform());
        f.Q = &GameObject::Create("Q");
        f.p = &f.P->AddComponent<Hooked>(journal, "p");
        f.b = &f.P->AddComponent<Hooked>(journal, "b");
        f.c = &f.C->AddComponent<Hooked>(journal, "c");
        f.q = &f.Q->AddComponent<Hooked>(journal, "q");
        std::map<std::string, Ref<Hooked>> byTag = {{"p", f.p}, {"b", f.b}, {"c", f.c}, {"q", f.q}};
        Step();
        test.arm(f);
        test.trigger(f);
        const int qUpdates = CountOf(journal, "q.Update");
        Step();

        EXPECT_EQ(CountOf(journal, "q.Update") - qUpdates, test.qMissesTheFrame ? 0 : 1);
        for (auto& [tag, ref] : byTag) {
            SCOPED_TRACE(tag);
            const bool expectDead =
                std::find(test.dead.begin(), test.dead.end(), tag) != test.dead.end();
            const bool awoken = std::find(test.neverAwoken.begin(), test.neverAwoken.end(), tag) ==
                                test.neverAwoken.end();
            EXPECT_EQ(static_cast<bool>(ref), !expectDead);
            EXPECT_EQ(CountOf(journal, tag + ".Awake"), awoken ? 1 : 0);
            EXPECT_EQ(CountOf(journal, tag + ".OnDestroy"), expectDead && awoken ? 1 : 0);
            const int enabledNow = ref && ref->IsActiveAndEnabled() ? 1 : 0;
            EXPECT_EQ(CountOf(journal, tag + ".OnEnable") - CountOf(journal, tag + ".OnDisable"),
                      enabledNow)
                << "OnEnable and OnDisable stay balanced";
        }
        EXPECT_EQ(World::ObjectsAwaitingFree(), 0u) << "freed at the end of the frame";
        Step(2);         // the registry was compacted under live components
        World::Reset();  // while the journal still exists
    }
}

TEST_F(DestroyFromHooksTest, MemoryOfAnObjectDestroyedMidFrameStaysUntilTheFrameEnds) {
    // Pins freeing inside DestroyImmediate: a raw pointer held through the rest of the
    // frame must read a dead object, not freed memory.
    auto& victim = GameObject::Create("victim");
    auto& victimHooks = victim.AddComponent<Hooked>(journal, "v");
    auto& killer = GameObject::Create("killer").AddComponent<Hooked>(journal, "k");
    bool sawDeadButReadable = false;
    std::size_t awaitingDuringFrame = 0;
    killer.onUpdate = [&] {
        World::DestroyImmediate(&victim);
        sawDeadButReadable = !victim.IsAlive() && !victimHooks.IsAlive() &&
                             victim.Name() == "victim" && victim.GetComponent<Hooked>() == nullptr;
        awaitingDuringFrame = World::ObjectsAwaitingFree();
        killer.onUpdate = nullptr;
    };
    Step(2);
    EXPECT_TRUE(sawDeadButReadable);
    EXPECT_EQ(awaitingDuringFrame, 1u);
    EXPECT_EQ(World::ObjectsAwaitingFree(), 0u);
    EXPECT_EQ(World::ObjectCount(), 1u);
}

TEST_F(DestroyFromHooksTest, AThrowingOnDestroyIsLoggedAndTheObjectStillGoes) {
    // A hook that throws used to leave a half-destroyed tree behind.
    LogCapture capture;
    auto& go = GameObject::Create("thrower");
    auto& hooks = go.AddComponent<Hooked>(journal, "t");
    Ref<Hooked> ref = &hooks;
    bool cancelled = false;
    auto registration = hooks.GetCancellationTokenOnDestroy().Register([&] { cancelled = true; });
    hooks.onDestroy = [] { throw std::runtime_error("boom"); };
    World::Destroy(&go);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(capture.Contains(LogType::Error, "OnDestroy of \"thrower\" threw: boom"));
}

}  // namespace
}  // namespace engine::testing
