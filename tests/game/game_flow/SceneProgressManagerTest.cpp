#include <gtest/gtest.h>

#include <limits>

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiElements.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/InputManager.h"
#include "game/blocks/BlockSettings.h"
#include "game/camera/CameraManager.h"
#include "game/game_flow/LevelWatch.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/game_flow/Startup.h"
#include "game/scenes/BlockTemplate.h"
#include "game/stage/Ceiling.h"
#include "game/stage/LevelParameters.h"
#include "tests/game/game_flow/SceneFlowFixture.h"
#include "tests/support/BareLevelManagers.h"

namespace Main::Scripts::System::Testing {
namespace {

using ::Scripts::BlockSystem::BlockManager;

// A small game scene: a camera, the block field over a real generated level, the managers
// the flow sets up (bare, without their rigs), the panels and buttons of the flow, and the
// flow manager made last (its setup reaches the others).
void BuildFlowScene() {
    using VelmoraKit::Common::AddManager;
    Scenes::testing::AddBareLevelManagers();
    AddManager<InputManager>();
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, -4, -10});
    camera.AddComponent<engine::Camera>().SetOrthographicSize(8);
    auto& field = AddManager<BlockManager>();
    field.blockTemplate = Scenes::MakeBlockTemplate("block_atlas");
    field.centerObject = &camera;

    engine::RectTransform& canvas = engine::CreateCanvas("Canvas");
    auto panel = [&canvas](const char* name) -> engine::GameObject& {
        return engine::CreateUiElement(name, canvas).gameObject();
    };
    engine::GameObject& ready = panel("GameStartPanel");
    engine::GameObject& over = panel("GameOverPanel");
    engine::GameObject& complete = panel("GameCompletePanel");
    engine::GameObject& board = panel("BlackBoard");
    auto& next = engine::CreateUiElement("NextButton", &complete.transform())
                     .gameObject()
                     .AddComponent<engine::Button>();
    auto& retry = engine::CreateUiElement("RetryButton", &over.transform())
                      .gameObject()
                      .AddComponent<engine::Button>();

    auto& flow = AddManager<SceneProgressManager>();
    flow.gameStartPanel = &ready;
    flow.gameOverPanel = &over;
    flow.gameCompletePanel = &complete;
    flow.blackBoard = &board;
    flow.nextButton = &next;
    flow.retryButton = &retry;
    flow.levelText =
        &engine::CreateUiElement("LevelText", canvas).gameObject().AddComponent<engine::UiText>();
}

class SceneProgressManagerTest : public SceneFlowFixture {
  protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        engine::SceneRegistry::Register("Boot", [] {});
        engine::SceneRegistry::Register(kBlockSceneName, [this] {
            builds.push_back("BlockScene");
            BuildFlowScene();
        });
        engine().Boot("Boot");
        SceneChanger::Instance()->SceneChangeAsync(kBlockSceneName, 0, 0.5f).Forget();
        Step(120);
        builds.clear();
    }
    static SceneProgressManager& Flow() { return *SceneProgressManager::Instance(); }
    static bool Shown(const char* name) {
        engine::GameObject* object = engine::World::Find(name);
        return object && object->ActiveInHierarchy();
    }
    static void Click(const char* name) {
        engine::World::Find(name)->GetComponent<engine::Button>()->OnPointerClick({});
    }

  public:
    void Start() {
        InputManager::Instance()->TouchEnter();
        Step(60);
    }
    using SceneFixture::Step;
};

// The setup hands each manager what the level's parameters say; what a later step reads
// from an earlier one (the field's columns, the camera's centre) shows the order.
TEST_F(SceneProgressManagerTest, TheSetupInitialisesTheManagersForTheStoredLevel) {
    for (int level : {0, 2, 5}) {
        SCOPED_TRACE(level);
        SceneProgressManager::SetCurrentLevel(level);
        Flow().SetLevel(level);
        Step(240);
        const auto p = ::Scripts::LevelSystem::ComputeLevelParameters(
            level, ::Scripts::LevelSystem::LevelDesigner::Instance(), BlockSettings::Instance());
        EXPECT_EQ(Flow().PlayedLevel(), level);
        EXPECT_EQ(engine::World::Find("LevelText")->GetComponent<engine::UiText>()->Text(),
                  "Level " + std::to_string(level + 1));
        const BlockManager& field = *BlockManager::Instance();
        EXPECT_TRUE(field.IsActive);
        EXPECT_EQ(field.RangeL(), p.columns.rangeL);
        EXPECT_EQ(field.RangeR(), p.columns.rangeR);
        EXPECT_GT(field.SpawnedBlocks().Count(), 0u);
        EXPECT_EQ(::Scripts::Player::HpManager::Instance()->MaxHp(), 3);
        EXPECT_EQ(::Scripts::LevelSystem::Ceiling::Instance()->Damage(), p.ceilingDamage);
        EXPECT_EQ(::Scripts::Player::BallManager::Instance()->StartX(),
                  ::Scripts::CameraSystems::CameraManager::Instance()->CenterPositionX());
        if (level < 3) {
            EXPECT_EQ(::Scripts::LevelSystem::Ceiling::Instance()->Damage(), 0);
        }
        EXPECT_TRUE(BlockEffectsManager::Instance()->IsInitialized());
    }
}

TEST_F(SceneProgressManagerTest, TheReadyScreenWaitsForTheFirstTouch) {
    EXPECT_TRUE(Shown("GameStartPanel"));
    EXPECT_FALSE(Shown("GameOverPanel"));
    EXPECT_FALSE(Shown("GameCompletePanel"));
    EXPECT_FALSE(Shown("BlackBoard"));
    Step(300);
    EXPECT_TRUE(Shown("GameStartPanel"));
    InputManager::Instance()->TouchEnter();
    Step(20);
    EXPECT_TRUE(Shown("GameStartPanel")) << "the start takes half a second";
    Step(20);
    EXPECT_FALSE(Shown("GameStartPanel"));
}

TEST_F(SceneProgressManagerTest, ACompletedLevelStoresTheNextLevelOnceBeforeTheWaitAndReloads) {
    SceneProgressManager::SetCurrentLevel(4);
    Start();
    Flow().GoalBreak();
    Step(2);
    EXPECT_TRUE(Shown("BlackBoard"));
    EXPECT_FALSE(BlockManager::Instance()->IsActive);
    Flow().GameOver();
    EXPECT_FALSE(Flow().IsGameOver()) << "ignored once the goal broke";
    Flow().GetStar();
    Step(20);
    EXPECT_FALSE(Shown("GameCompletePanel")) << "half a second after the star";
    Step(20);
    ASSERT_TRUE(Shown("GameCompletePanel"));
    Step(600);
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 4) << "until the next button";
    Click("NextButton");
    Step(1);
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 5);
    EXPECT_FALSE(Shown("GameCompletePanel"));
    Step(170);
    EXPECT_TRUE(builds.empty()) << "3 seconds pass before the reload";
    Step(120);
    EXPECT_EQ(builds.size(), 1u);
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 5);
    EXPECT_EQ(Flow().PlayedLevel(), 5);
}

// A damaged save: completing the level at the int limit must not wrap to a negative one.
TEST_F(SceneProgressManagerTest, CompletingTheLastRepresentableLevelKeepsIt) {
    SceneProgressManager::SetCurrentLevel(std::numeric_limits<int>::max());
    Start();
    Flow().GoalBreak();
    Flow().GetStar();
    Step(60);
    Click("NextButton");
    Step(1);
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), std::numeric_limits<int>::max());
}

TEST_F(SceneProgressManagerTest, SetLevelStoresItAndReloadsAfterTheLongerDelay) {
    Flow().SetLevel(8);
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 8);
    Step(35);
    ASSERT_EQ(builds.size(), 1u) << "loaded once the cover is up, after half a second";
    EXPECT_EQ(Flow().PlayedLevel(), 8);
    Step(60);
    EXPECT_TRUE(SceneChanger::Instance()->IsChanging()) << "1.5 s before the cover fades";
    Step(90);
    EXPECT_FALSE(SceneChanger::Instance()->IsChanging());
}

TEST_F(SceneProgressManagerTest, TheWatchSeesTheOutcomeAndCountsEachBreakOnce) {
    LevelWatch watch;
    watch.Begin();
    Start();
    watch.Sample();
    EXPECT_EQ(watch.Outcome(), LevelOutcome::Playing);
    const auto& map = BlockManager::Instance()->SpawnedBlocks();
    ASSERT_GE(map.Count(), 2u);
    map.Entries()[0].block->SetBreakState(true);
    map.Entries()[1].block->SetBreakState(true);
    for (int i = 0; i < 3; ++i)
        watch.Sample();
    EXPECT_EQ(watch.Counts().blocksBroken, 2);
    EXPECT_LE(watch.Counts().deepestRow, 0);
    Flow().GoalBreak();
    watch.Sample();
    EXPECT_EQ(watch.Outcome(), LevelOutcome::Complete);
}

TEST_F(SceneProgressManagerTest, AGameOverKeepsTheLevelAndRetryReplaysIt) {
    for (bool beforeStart : {true, false}) {
        SCOPED_TRACE(beforeStart ? "on the ready screen" : "in play");
        SceneProgressManager::SetCurrentLevel(2);
        if (!beforeStart)
            Start();
        Flow().GameOver();
        Flow().GameOver();
        LevelWatch watch;
        watch.Sample();
        EXPECT_EQ(watch.Outcome(), LevelOutcome::GameOver);
        Step(2);
        EXPECT_TRUE(Shown("GameOverPanel"));
        Flow().GoalBreak();
        Flow().GetStar();
        Step(120);
        EXPECT_FALSE(Shown("GameCompletePanel")) << "a lost level stays lost";
        EXPECT_TRUE(builds.empty()) << "until the retry button";
        Click("RetryButton");
        Step(120);
        EXPECT_EQ(builds.size(), 1u);
        EXPECT_EQ(SceneProgressManager::CurrentLevel(), 2);
        EXPECT_FALSE(Flow().IsGameOver()) << "a fresh scene, fresh flags";
        builds.clear();
    }
}

TEST_F(SceneProgressManagerTest, LeavingTheSceneInAnyPhaseLoadsNothingMore) {
    engine::SceneRegistry::Register("Elsewhere", [this] { builds.push_back("Elsewhere"); });
    struct Phase {
        const char* name;
        void (*enter)(SceneProgressManagerTest&);
    };
    auto leave = [this] {
        SceneChanger::Instance()->SceneChangeAsync("Elsewhere", 0, 0.1f).Forget();
        Step(400);
    };
    auto comeBack = [this] {
        SceneChanger::Instance()->SceneChangeAsync(kBlockSceneName, 0, 0.1f).Forget();
        Step(120);
        builds.clear();
    };
    // What lives on without the game scene: the baseline every phase must come back to.
    leave();
    const std::size_t tasks = engine::TaskScheduler::PendingCount();
    const int tweens = engine::TweenRunner::ActiveCount();
    builds.clear();
    comeBack();
    const Phase phases[] = {
        {"ready", [](SceneProgressManagerTest&) {}},
        {"starting",
         [](SceneProgressManagerTest& t) {
             InputManager::Instance()->TouchEnter();
             t.Step(10);
         }},
        {"playing", [](SceneProgressManagerTest& t) { t.Start(); }},
        {"goal",
         [](SceneProgressManagerTest& t) {
             t.Start();
             Flow().GoalBreak();
         }},
        {"result",
         [](SceneProgressManagerTest& t) {
             t.Start();
             Flow().GoalBreak();
             Flow().GetStar();
             t.Step(60);
         }},
        {"advancing",
         [](SceneProgressManagerTest& t) {
             t.Start();
             Flow().GoalBreak();
             Flow().GetStar();
             t.Step(60);
             Click("NextButton");
         }},
        {"game over",
         [](SceneProgressManagerTest& t) {
             t.Start();
             Flow().GameOver();
         }},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        phase.enter(*this);
        Step(2);
        leave();
        EXPECT_EQ(builds, std::vector<std::string>{"Elsewhere"});
        EXPECT_EQ(engine::TaskScheduler::PendingCount(), tasks) << "no task left behind";
        EXPECT_EQ(engine::TweenRunner::ActiveCount(), tweens) << "no tween left behind";
        builds.clear();
        comeBack();
    }
}

}  // namespace
}  // namespace Main::Scripts::System::Testing
