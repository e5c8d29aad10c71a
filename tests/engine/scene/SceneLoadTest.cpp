#include <gmock/gmock.h>

#include <map>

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
        SceneRegistry::Register("Boot", [this] { GameObject::Create("BootThing"); });
        SceneRegistry::Register("BlockScene", [this] {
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
    EXPECT_THROW(SceneManager::LoadSceneAsync("Nowhere"), std::invalid_argument);
}

TEST_F(SceneLoadTest, ProgressHoldsAtNineTenthsUntilActivationIsAllowed) {
    engine().Boot("Boot");
    std::vector<std::pair<std::string, std::string>> changes;
    SceneManager::AddActiveSceneChanged([&](const SceneInfo& from, const SceneInfo& to) {
        changes.emplace_back(from.name, to.name);
    });

    auto op = SceneManager::LoadSceneAsync("BlockScene");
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
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene(), (SceneInfo{"BlockScene", 1}));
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
    Ref<GameObject> keeperRef = &keeper, childRef = &keeperChild, loserRef = &loser;
    Step();
    journal.clear();

    SceneManager::LoadSceneAsync("BlockScene");
    Step(2);
    EXPECT_TRUE(keeperRef && childRef);
    EXPECT_TRUE(keeper.SurvivesSceneLoad());
    EXPECT_FALSE(loserRef);
    EXPECT_EQ(builds, 2);
    EXPECT_THAT(journal, ::testing::ElementsAre("field.OnDisable", "field.OnDestroy", "field.Awake",
                                                "field.OnEnable"));
    // A reload builds fresh objects: exactly one field exists.
    EXPECT_EQ(World::FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(SceneLoadTest, LoadsQueueInOrder) {
    engine().Boot("Boot");
    auto first = SceneManager::LoadSceneAsync("BlockScene");
    auto second = SceneManager::LoadSceneAsync("Boot");
    Step(2);
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    Step(2);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
}

// Pins the use-after-free of LoadSceneImmediately from a coroutine or an Update (the
// registry RunPhase indexes shrank under it): inside a frame it refuses, clearly, and
// changes nothing.
TEST_F(SceneLoadTest, LoadSceneImmediatelyRefusesInsideAFrame) {
    // Each context tries once; the refusal names the way out.
    std::map<std::string, std::string> refusals;
    auto tryLoad = [&refusals](const std::string& where) {
        if (refusals.count(where))
            return;
        try {
            SceneManager::LoadSceneImmediately("BlockScene");
            refusals[where] = "loaded";
        } catch (const std::logic_error& e) {
            refusals[where] = e.what();
        }
    };
    SceneRegistry::Register("Nested", [&tryLoad] { tryLoad("scene builder"); });
    engine().Boot("Boot");
    engine().AddPhaseHook(FramePhase::Render, [&] { tryLoad("render hook"); });
    Journal hooks;
    auto& probe = GameObject::Create("probe").AddComponent<Hooked>(hooks, "probe");
    probe.onUpdate = [&] { tryLoad("Update"); };
    probe.onDestroy = [&] { tryLoad("OnDestroy"); };
    auto reloadFromTask = [](decltype(tryLoad)& load) -> Task<> {
        co_await NextFrame();
        load("task");
    };
    reloadFromTask(tryLoad).Forget();
    float value = 0;
    To<float>(
        probe, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 10.0f)
        .OnUpdate([&] { tryLoad("tween"); });
    auto listener = SceneManager::AddActiveSceneChanged(
        [&](const SceneInfo&, const SceneInfo&) { tryLoad("scene-changed listener"); });

    Step(2);
    World::Destroy(&probe.gameObject());
    SceneManager::LoadSceneAsync("Nested");
    Step(2);

    std::vector<std::string> contexts;
    for (const auto& [where, what] : refusals) {
        contexts.push_back(where);
        EXPECT_THAT(what, ::testing::HasSubstr("use LoadSceneAsync")) << where;
    }
    EXPECT_THAT(contexts, ::testing::UnorderedElementsAre("render hook", "Update", "task", "tween",
                                                          "OnDestroy", "scene builder",
                                                          "scene-changed listener"));
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Nested");

    SceneManager::RemoveActiveSceneChanged(listener);
    SceneManager::LoadSceneImmediately("BlockScene");  // outside a frame it loads
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "BlockScene");
}

}  // namespace
}  // namespace engine::testing
