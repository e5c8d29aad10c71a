// The scene's register of managers: a scene builder makes and registers them, Instance()
// only returns what was registered, and asking for one the scene lacks is a programmer's
// error that stops a debug build (it once made a manager silently).

#include <gtest/gtest.h>

#include "game/kit/MonoSingleton.h"
#include "game/kit/SurvivesSceneLoad.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Testing {
namespace {

using VelmoraKit::Common::AddManager;

// inits is static and counts across instances, while score belongs to one instance, so together
// they tell a new manager from an old one.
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
        // The count outlives a test, so it is zeroed before Boot builds the scene and registers
        // the first manager; zeroing it after Boot would lose that init.
        ScoreManager::inits = 0;
        engine::SceneRegistry::Register("BlockScene", [] { AddManager<ScoreManager>(); });
        engine::SceneRegistry::Register("BareScene", [] {});
        engine().Boot("BlockScene");
    }
};

TEST_F(MonoSingletonTest, TheSceneBuilderRegistersItsManagerOnAnObjectNamedAfterTheType) {
    ScoreManager* a = ScoreManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ScoreManager::Instance(), a);
    EXPECT_EQ(a->gameObject().Name(), "ScoreManager");
    EXPECT_EQ(ScoreManager::inits, 1) << "InstanceInit runs once, at registration";
    EXPECT_EQ(&ScoreManager::Register(*a), a) << "registering it again changes nothing";
    EXPECT_EQ(ScoreManager::inits, 1);
}

TEST_F(MonoSingletonTest, ASceneLoadEndsTheManagersButNotThoseThatSurviveIt) {
    ScoreManager::Instance()->score = 7;
    engine::GameObject& keeper = engine::GameObject::Create("SceneChanger");
    keeper.AddComponent<VelmoraKit::Common::SurvivesSceneLoad>();

    // The two steps give the asynchronous load time to finish. Reloading the same scene builds a
    // new manager, hence score 0 rather than 7 and a second init.
    engine::SceneManager::LoadSceneAsync("BlockScene");
    Step(2);
    ASSERT_TRUE(ScoreManager::IsRegistered());
    EXPECT_EQ(ScoreManager::Instance()->score, 0) << "a new scene, a new manager";
    EXPECT_EQ(ScoreManager::inits, 2);
    EXPECT_NE(engine::World::Find("SceneChanger"), nullptr);

    // This scene's builder adds no manager, so the old registration has to be gone; IfRegistered
    // then returns null where Instance would stop.
    engine::SceneManager::LoadSceneAsync("BareScene");
    Step(2);
    EXPECT_FALSE(ScoreManager::IsRegistered());
    EXPECT_EQ(ScoreManager::IfRegistered(), nullptr) << "observers ask quietly";
}

using MonoSingletonDeathTest = MonoSingletonTest;

// EXPECT_DEBUG_DEATH expects the stop only in a debug build, where the statement runs in a child
// process. In a release build it simply runs here, and the object count then shows whether
// Instance made anything.
TEST_F(MonoSingletonDeathTest, AskingForAManagerTheSceneLacksStopsNamingItAndTheScene) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::SceneManager::LoadSceneAsync("BareScene");
    Step(2);
    const std::size_t objects = engine::World::ObjectCount();
    EXPECT_DEBUG_DEATH(ScoreManager::Instance(),
                       "no ScoreManager is registered in scene \"BareScene\"");
    EXPECT_EQ(engine::World::ObjectCount(), objects) << "nothing was made by asking";
}

// Boot in SetUp has registered one manager already, so a single AddManager call is the second. The
// threadsafe style runs the test anew in the child process, SetUp included.
TEST_F(MonoSingletonDeathTest, RegisteringASecondLiveManagerOfATypeStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEBUG_DEATH(AddManager<ScoreManager>(), "a second ScoreManager was registered");
}

}  // namespace
}  // namespace Scripts::Testing
