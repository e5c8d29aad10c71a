#include <gtest/gtest.h>

#include "game/kit/SurvivesSceneLoad.h"
#include "game/kit/MonoSingleton.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Testing {
namespace {

class ScoreManager : public VelmoraKit::Common::MonoSingleton<ScoreManager> {
  public:
    static inline int inits = 0;
    int score = 0;

  protected:
    void InstanceInit() override { ++inits; }
};

class MonoSingletonTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ScoreManager::inits = 0;
        engine::SceneRegistry::Register("BlockScene", [] {});
        engine().Boot("BlockScene");
    }
};

TEST_F(MonoSingletonTest, CreatesAnObjectNamedAfterTheTypeOnceAndCachesIt) {
    ScoreManager& a = ScoreManager::Instance();
    ScoreManager& b = ScoreManager::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.gameObject().Name(), "ScoreManager");
    EXPECT_EQ(ScoreManager::inits, 1);
}

TEST_F(MonoSingletonTest, FindsAnInactiveInstanceOfTheScene) {
    engine::GameObject& holder = engine::GameObject::Create("Managers");
    ScoreManager& placed = holder.AddComponent<ScoreManager>();
    holder.SetActive(false);
    EXPECT_EQ(&ScoreManager::Instance(), &placed);
    EXPECT_EQ(ScoreManager::inits, 1);
}

TEST_F(MonoSingletonTest, StartsAfreshAfterASceneReloadButKeepsSurvivors) {
    ScoreManager::Instance().score = 7;
    engine::GameObject& keeper = engine::GameObject::Create("SceneChanger");
    keeper.AddComponent<VelmoraKit::Common::SurvivesSceneLoad>();

    engine::SceneManager::LoadSceneAsync("BlockScene");
    Step(2);
    EXPECT_FALSE(ScoreManager::HasCachedInstance());
    EXPECT_EQ(ScoreManager::Instance().score, 0) << "a new scene, a new manager";
    EXPECT_EQ(ScoreManager::inits, 2);
    EXPECT_NE(engine::World::Find("SceneChanger"), nullptr);
}

}  // namespace
}  // namespace Scripts::Testing
