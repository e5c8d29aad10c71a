/*
 * Runs the flow of a level from the ready screen through play to a win or a loss, and on to the
 * next load, against real managers. SetUp boots an empty scene and enters the game scene through
 * SceneChanger, so BuildFlowScene runs again on each reload and pointers from the old scene must
 * not be kept. Tests push the flow with touches, clicks and calls such as GoalBreak, then step
 * frames until its waits run out. They judge it by panels, stored preferences and the notes in
 * `builds`. Frame counts assume about 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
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
#include "game/rewards/GemSweeper.h"
#include "game/rewards/ItemSweeper.h"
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

    // The counters, without their UI: what the flow loads, saves and resets.
    auto& coin =
        engine::GameObject::Create("CoinCounter").AddComponent<::Scripts::Player::ItemSweeper>();
    auto& star =
        engine::GameObject::Create("StarCounter").AddComponent<::Scripts::Player::ItemSweeper>();
    auto& gem =
        engine::GameObject::Create("GemCounter").AddComponent<::Scripts::Player::GemSweeper>();

    auto& flow = AddManager<SceneProgressManager>();
    flow.coinSweeper = &coin;
    flow.starSweeper = &star;
    flow.gemSweeper = &gem;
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
        // The changer's 0.5 s in, 0.5 s delay and 0.5 s out make 1.5 s; the 120 frames below are 2
        // s, so a test begins with the changer idle.
        SceneChanger::Instance()->SceneChangeAsync(kBlockSceneName, 0, 0.5f).Forget();
        Step(120);
        builds.clear();
    }
    static SceneProgressManager& Flow() { return *SceneProgressManager::Instance(); }
    // An object that is not in the world counts as not shown, and so does a panel under a hidden
    // parent. A false answer therefore does not prove that the object exists.
    static bool Shown(const char* name) {
        engine::GameObject* object = engine::World::Find(name);
        return object && object->ActiveInHierarchy();
    }
    int IntValue(const char* key) { return prefs.Store().GetInt(key, -1); }
    // Calls the button's handler directly, with no pointer or hit test between. The object and its
    // Button must exist, as neither lookup is checked for null.
    static void Click(const char* name) {
        engine::World::Find(name)->GetComponent<engine::Button>()->OnPointerClick({});
    }

  public:
    // Touches the ready screen and waits 60 frames, a second, which outlasts the half second the
    // start takes. Start and Step are public because the phase table in the last test calls them
    // through a reference to this class: TEST_F bodies live in derived classes, where C++ refuses
    // protected members reached that way.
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
        // SetLevel changes scenes with a 1.5 s delay: 0.5 + 1.5 + 0.5 = 2.5 s, well within the 240
        // frames (4 s) that follow. The managers are fetched afresh afterwards, since the reload
        // replaces them.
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
        // Levels 0 and 2 take this branch and level 5 does not: the first three levels have a
        // ceiling that does no damage.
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
    // 20 frames are 0.33 s, short of the half second; the next 20 bring it to 0.67 s, past it.
    Step(20);
    EXPECT_TRUE(Shown("GameStartPanel")) << "the start takes half a second";
    Step(20);
    EXPECT_FALSE(Shown("GameStartPanel"));
}

// What a level earned was saved in pieces, late: the level at Next, the star and the goal's
// coins when their particles landed and the scene went, gems and power on their own; a
// kill in between left a mix. Now it is one batch, flushed once, when the goal is seen.
TEST_F(SceneProgressManagerTest,
       ACompletedLevelSavesEverythingItEarnedAsOneBatchAndNextOnlyMovesOn) {
    // What the player has before the level (the scene up now saves its own counts when it
    // goes, so they are written after it).
    for (auto* counter : {Flow().coinSweeper.Get(), Flow().starSweeper.Get(),
                          static_cast<::Scripts::Player::ItemSweeper*>(Flow().gemSweeper.Get())})
        engine::World::DestroyImmediate(&counter->gameObject());
    // Written straight to the store; the reload from SetLevel below then makes new counters that
    // load these values, which the two asserts confirm before play begins.
    prefs.Store().SetInt("Ball_CoinCount", 30);
    prefs.Store().SetInt("General_StarCount", 2);
    prefs.Store().SetInt("General_GemCount", 40);
    prefs.Store().SetInt("General_GemCount_Power", 3);
    SceneProgressManager::SetCurrentLevel(4);
    Flow().SetLevel(4);
    Step(240);
    builds.clear();
    ASSERT_EQ(Flow().coinSweeper->Count(), 30);
    ASSERT_EQ(Flow().gemSweeper->CurrentPower(), 3);
    Start();
    // The goal breaks: its coins and the star are earned, their particles still to fly.
    Flow().coinSweeper->Earn(10);
    Flow().starSweeper->Earn(1);
    Flow().GoalBreak();
    Flow().GetStar();
    // Taken after the goal and star calls, so the single flush allowed is the one the next frame
    // makes.
    const std::size_t flushes = prefs.Store().FlushCount();
    Step(1);
    ASSERT_TRUE(Flow().IsCompletionStored());
    EXPECT_EQ(prefs.Store().FlushCount(), flushes + 1) << "one flush";
    EXPECT_EQ(prefs.Store().PendingCount(), 0u);
    const engine::PreferenceMap saved = prefs.Store().SavedValues();
    auto value = [&saved](const char* key) {
        auto it = saved.find(key);
        return it == saved.end() ? -1 : std::get<std::int32_t>(it->second);
    };
    EXPECT_EQ(value("CurrentLevel"), 5);
    EXPECT_EQ(value("Ball_CoinCount"), 40);
    EXPECT_EQ(value("General_StarCount"), 3);
    // The gems go from 40 to 0 and the power from 3 to 1 though the test itself changes neither
    // during play, so their reset belongs to the same batch as the earnings.
    EXPECT_EQ(value("General_GemCount"), 0);
    EXPECT_EQ(value("General_GemCount_Power"), 1);
    EXPECT_TRUE(Shown("BlackBoard"));
    EXPECT_FALSE(BlockManager::Instance()->IsActive);
    Flow().GameOver();
    EXPECT_FALSE(Flow().IsGameOver()) << "ignored once the goal broke";

    Step(40);
    ASSERT_TRUE(Shown("GameCompletePanel")) << "half a second after the star";
    Step(600);
    Click("NextButton");
    Step(1);
    EXPECT_FALSE(Shown("GameCompletePanel"));
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 5);
    // With the frame after the click this makes 171 frames, 2.85 s, just short of the wait. The
    // 120 after it reach 4.85 s, past the 3 s and the half second of fading in before the load.
    Step(170);
    EXPECT_TRUE(builds.empty()) << "3 seconds pass before the reload";
    EXPECT_EQ(prefs.Store().PendingCount(), 0u);
    EXPECT_EQ(prefs.Store().SavedValues(), saved) << "Next stores nothing new";
    Step(120);
    EXPECT_EQ(builds.size(), 1u);
    EXPECT_EQ(Flow().PlayedLevel(), 5);
    EXPECT_EQ(IntValue("Ball_CoinCount"), 40) << "the old scene's last save changed nothing";
    EXPECT_EQ(IntValue("General_GemCount"), 0);
}

// A stored level below 0 was played as level 0 but advanced from the stored value (-3
// took four wins to reach level 1).
TEST_F(SceneProgressManagerTest, ANegativeStoredLevelIsRepairedWhenItIsRead) {
    engine::LogCapture log;
    engine::PlayerPrefs::SetInt(SceneProgressManager::kCurrentLevelKey, -3);
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SceneProgressManager::kCurrentLevelKey, -1), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "-3"));
    // The read above has already replaced the value with 0, so it is put back to try the same
    // repair on the way into a level.
    engine::PlayerPrefs::SetInt(SceneProgressManager::kCurrentLevelKey, -3);
    Flow().SetLevel(SceneProgressManager::CurrentLevel());
    Step(240);
    EXPECT_EQ(Flow().PlayedLevel(), 0);
    Start();
    // GetStar is not called: the goal alone is enough to store the next level.
    Flow().GoalBreak();
    Step(2);
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 1) << "one win from level 0";
}

// At the int limit, "Level " + (level + 1) overflowed (undefined behaviour) and completing
// the level must not wrap to a negative one.
TEST_F(SceneProgressManagerTest, TheLastRepresentableLevelIsShownAndKeptWithoutOverflow) {
    constexpr int kLast = std::numeric_limits<int>::max();
    // 2147483647 + 1 does not fit a 32-bit int, so the shown number is returned as text and not as
    // an int.
    EXPECT_EQ(SceneProgressManager::ShownLevelNumber(kLast), "2147483648");
    EXPECT_EQ(SceneProgressManager::NextLevel(kLast), kLast);
    EXPECT_EQ(SceneProgressManager::NextLevel(kLast - 1), kLast);
    // A negative level leads to level 0, not to -4 and not to 1.
    EXPECT_EQ(SceneProgressManager::NextLevel(-5), 0);
    SceneProgressManager::SetCurrentLevel(kLast);
    Flow().SetLevel(kLast);
    Step(240);
    EXPECT_EQ(engine::World::Find("LevelText")->GetComponent<engine::UiText>()->Text(),
              "Level 2147483648");
    Start();
    Flow().GoalBreak();
    Flow().GetStar();
    Step(60);
    Click("NextButton");
    Step(1);
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), kLast);
}

TEST_F(SceneProgressManagerTest, SetLevelStoresItAndReloadsAfterTheLongerDelay) {
    Flow().SetLevel(8);
    // Checked before a frame is stepped: the level is stored within the call, so it is there
    // before the scene is loaded again.
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 8);
    Step(35);
    ASSERT_EQ(builds.size(), 1u) << "loaded once the cover is up, after half a second";
    EXPECT_EQ(Flow().PlayedLevel(), 8);
    // 95 frames or 1.58 s in all, inside the delay that runs from 0.5 s to 2 s; 90 more make 3.08
    // s, past the end of the fade out at 2.5 s.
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
    // Two blocks are marked broken and then sampled three times with no frame between, so a watch
    // that counted per sample would reach 6 and not 2.
    map.Entries()[0].block->SetBreakState(true);
    map.Entries()[1].block->SetBreakState(true);
    for (int i = 0; i < 3; ++i)
        watch.Sample();
    EXPECT_EQ(watch.Counts().blocksBroken, 2);
    EXPECT_LE(watch.Counts().deepestRow, 0);
    // GoalBreak does not store the result itself; the next frame does, and the watch follows the
    // stored state. Hence Playing now and Complete one step later.
    Flow().GoalBreak();
    watch.Sample();
    EXPECT_EQ(watch.Outcome(), LevelOutcome::Playing) << "complete once what it earned is saved";
    Step(1);
    watch.Sample();
    EXPECT_EQ(watch.Outcome(), LevelOutcome::Complete);
}

TEST_F(SceneProgressManagerTest, AGameOverKeepsTheLevelAndRetryReplaysIt) {
    // The second round plays in the scene that the first round's retry loaded, which is why
    // `builds` is cleared at the end of each.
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
        // Goal and star after the loss must not count. A completion would show its panel after
        // half a second and store level 3, so 2 s are waited and the level is checked below.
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
    // A phase is entered through a plain function pointer, to which just a lambda without captures
    // converts, so each gets the fixture as its argument.
    struct Phase {
        const char* name;
        void (*enter)(SceneProgressManagerTest&);
    };
    // Waits 400 frames, 6.7 s, longer than the 3 s before Next reloads and the fade after it, so a
    // load still due from the old scene would happen in time to be noted.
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
             // The click starts the 3 s wait, and the scene is left two frames into it; a wait not
             // cancelled would load the game scene again.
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
        // The whole list is compared: a second entry would be a late reload of the game scene.
        EXPECT_EQ(builds, std::vector<std::string>{"Elsewhere"});
        EXPECT_EQ(engine::TaskScheduler::PendingCount(), tasks) << "no task left behind";
        EXPECT_EQ(engine::TweenRunner::ActiveCount(), tweens) << "no tween left behind";
        builds.clear();
        comeBack();
    }
}

}  // namespace
}  // namespace Main::Scripts::System::Testing
