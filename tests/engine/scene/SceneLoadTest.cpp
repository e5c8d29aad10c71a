#include <gmock/gmock.h>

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
    keeperChild.DontDestroyOnLoad();  // marks the whole tree through its root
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

}  // namespace
}  // namespace engine::testing
