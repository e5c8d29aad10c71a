/*
 * Drives scene loads by stepping frames by hand, then checks the active scene, the objects that
 * can still be found and how often a scene was built. An async load takes two frames here:
 * progress reaches 0.9 on the first and the scenes are swapped on the second, unless activation is
 * held back. The death tests make calls that are forbidden inside a frame or a hook; a debug build
 * runs each in a child process, a release build runs it in place and goes on.
 */
#include <gmock/gmock.h>

#include <functional>

#include "engine/tasks/Coroutines.h"
#include "engine/tween/TweenFactory.h"
#include "tests/engine/scene/Hooked.h"
#include "tests/engine/scene/Recorder.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class SceneLoadTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Registration order fixes the build index: Boot gets 0 and BlockScene 1, which the index
        // checks below rely on.
        SceneRegistry::Register("Boot", [this] { GameObject::Create("BootThing"); });
        SceneRegistry::Register("BlockScene", [this] {
            // Counts runs of the builder, so a test can tell a rebuilt scene from one that was
            // left alone.
            builds++;
            GameObject::Create("Field").AddComponent<Recorder>(journal, "field");
        });
    }
    Journal journal;
    int builds = 0;
};

TEST_F(SceneLoadTest, RegistryGivesBuildIndicesInOrder) {
    EXPECT_EQ(SceneRegistry::IndexOf("Boot"), 0);
    EXPECT_EQ(SceneRegistry::IndexOf("BlockScene"), 1);
    EXPECT_EQ(SceneRegistry::IndexOf("Nowhere"), -1);
    // Looking up an unknown name gives -1, but loading one throws at the call rather than
    // returning an operation that fails later.
    EXPECT_THROW(SceneManager::LoadSceneAsync("Nowhere"), std::invalid_argument);
}

TEST_F(SceneLoadTest, ProgressHoldsAtNineTenthsUntilActivationIsAllowed) {
    engine().Boot("Boot");
    std::vector<std::pair<std::string, std::string>> changes;
    SceneManager::AddActiveSceneChanged([&](const SceneInfo& from, const SceneInfo& to) {
        changes.emplace_back(from.name, to.name);
    });

    auto op = SceneManager::LoadSceneAsync("BlockScene");
    // Must come before the frames are stepped: with activation allowed, the second frame would
    // swap the scenes and there would be no hold to observe.
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    Step(10);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
    EXPECT_TRUE(changes.empty());

    op->SetAllowSceneActivation(true);
    // One frame is enough now, because the loading part was finished while activation was held.
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene(), (SceneInfo{"BlockScene", 1}));
    // Exactly one notice: the listener was added after Boot, and the eleven held frames raised
    // none.
    EXPECT_THAT(changes,
                ::testing::ElementsAre(std::pair<std::string, std::string>{"Boot", "BlockScene"}));
    EXPECT_EQ(World::Find("BootThing"), nullptr);
    EXPECT_NE(World::Find("Field"), nullptr);
}

TEST_F(SceneLoadTest, ReloadKeepsSurvivorsAndDestroysTheRest) {
    engine().Boot("BlockScene");
    auto& keeper = GameObject::Create("SceneChanger");
    auto& keeperChild = GameObject::Create("Cover", &keeper.transform());
    keeperChild.SurviveSceneLoad();  // marks the whole tree through its root
    auto& loser = GameObject::Create("Temporary");
    // Weak handles, so the checks after the load can ask about a destroyed object without touching
    // its memory.
    Ref<GameObject> keeperRef = &keeper, childRef = &keeperChild, loserRef = &loser;
    // Lets the first field run its opening hooks, which are then cleared so that the journal holds
    // only what the reload causes.
    Step();
    journal.clear();

    SceneManager::LoadSceneAsync("BlockScene");
    Step(2);
    EXPECT_TRUE(keeperRef && childRef);
    EXPECT_TRUE(keeper.SurvivesSceneLoad());
    EXPECT_FALSE(loserRef);
    // One build from Boot and one from the reload.
    EXPECT_EQ(builds, 2);
    // The old field is torn down completely before the new one wakes. There is no Start yet: the
    // new field is only awake and enabled when the swapping frame ends.
    EXPECT_THAT(journal, ::testing::ElementsAre("field.OnDisable", "field.OnDestroy", "field.Awake",
                                                "field.OnEnable"));
    // A reload builds fresh objects: exactly one field exists.
    EXPECT_EQ(World::FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(SceneLoadTest, LoadsQueueInOrder) {
    engine().Boot("Boot");
    auto first = SceneManager::LoadSceneAsync("BlockScene");
    auto second = SceneManager::LoadSceneAsync("Boot");
    // Each load takes its own two frames, so after two only the first is done and after four both
    // are. The name alone would prove little at the end, as Boot was also active before any load.
    Step(2);
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    Step(2);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
}

using SceneLoadDeathTest = SceneLoadTest;

// The body runs at the call up to its first wait, so without NextFrame the load would happen
// outside a frame, where it is allowed.
Task<> LoadSceneImmediatelyAfterAFrame() {
    co_await NextFrame();
    SceneManager::LoadSceneImmediately("BlockScene");
}

// Pins the use-after-free of LoadSceneImmediately from a coroutine or an Update (the
// registry RunPhase indexes shrank under it): inside a frame or a hook it stops a debug
// build at the call, naming the way out; a release build loads nothing.
TEST_F(SceneLoadDeathTest, LoadSceneImmediatelyInsideAFrameOrAHookIsABrokenContract) {
    // In this style the child process runs the test again from its start, so the setup above each
    // death assertion is repeated there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto load = [] { SceneManager::LoadSceneImmediately("BlockScene"); };
    // A scene whose builder itself makes the forbidden call.
    SceneRegistry::Register("Nested", load);
    engine().Boot("Boot");
    SceneManager::LoadSceneImmediately("BlockScene");  // outside a frame it loads
    ASSERT_EQ(builds, 1);
    // Declared outside the case because the tween holds it by reference and, in a release build,
    // is still running when the case's lambda returns.
    float value = 0;  // the tween's

    struct Case {
        const char* where;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"render hook",
         [&] {
             engine().AddPhaseHook(FramePhase::Render, load);
             Step();
         }},
        {"Update",
         [&] {
             GameObject::Create("probe").AddComponent<Hooked>(journal, "probe").onUpdate = load;
             Step(2);
         }},
        {"OnDestroy",
         [&] {
             auto& probe = GameObject::Create("probe").AddComponent<Hooked>(journal, "probe");
             probe.onDestroy = load;
             World::Destroy(&probe.gameObject());
             Step();
         }},
        {"task",
         [&] {
             LoadSceneImmediatelyAfterAFrame().Forget();
             Step(2);
         }},
        {"tween",
         [&] {
             auto& host = GameObject::Create("host");
             To<float>(
                 host, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 10.0f)
                 .OnUpdate(load);
             Step(2);
         }},
        {"scene builder",
         [&] {
             // The async load is allowed; the forbidden call comes from the builder when the scene
             // is activated.
             SceneManager::LoadSceneAsync("Nested");
             Step(2);
         }},
        {"scene-changed listener",
         [&] {
             SceneManager::AddActiveSceneChanged(
                 [load](const SceneInfo&, const SceneInfo&) { load(); });
             SceneManager::LoadSceneAsync("Boot");
             Step(2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The parentheses are escaped because the expected text is a regular expression.
        EXPECT_DEBUG_DEATH(c.run(),
                           "LoadSceneImmediately\\(\"BlockScene\"\\) was called inside a frame "
                           "or a hook; use LoadSceneAsync");
    }
    // Still the one build from above: a debug parent never runs the cases itself, and in a release
    // build the refused calls build nothing.
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneLoadDeathTest, TearingTheSceneDownFromAHookIsABrokenContract) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine().Boot("BlockScene");
    struct Case {
        const char* what;
        std::function<void()> tearDown;
        const char* says;
    };
    const Case cases[] = {
        {"a reset", [] { World::Reset(); }, "World::Reset was called inside a component hook"},
        {"a replacement", [] { World::ReplaceActiveScene("Elsewhere", -1); },
         "World::ReplaceActiveScene was called inside a component hook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probe is made inside the statement, so in a debug build it exists only in the child
        // that dies.
        EXPECT_DEBUG_DEATH(
            {
                GameObject::Create("probe").AddComponent<Hooked>(journal, "probe").onUpdate =
                    c.tearDown;
                Step(2);
            },
            c.says);
    }
    EXPECT_NE(World::Find("Field"), nullptr) << "a release build tears nothing down";
}

}  // namespace
}  // namespace engine::testing
