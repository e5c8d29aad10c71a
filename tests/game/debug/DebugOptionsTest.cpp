// The game's debug options on the real scenes: the boot scene (no level), the game
// scene and its reloads.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/debugpanel/OptionRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/debug/DebugOptions.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/RewardPreviewScene.h"
#include "game/stage/BiomeUtility.h"
#include "game/time/TimeScaleManager.h"
#include "tests/support/SceneFixture.h"

namespace Main::Scripts::Debug {
namespace {

using ::Scripts::BlockSystem::BlockManager;
using ::Scripts::LevelSystem::BiomeUtility;
using ::Scripts::Player::TimeScaleManager;
using System::SceneChanger;
using System::SceneProgressManager;

// Runs the options against real scenes with in-memory preferences. The DebugOptions object
// outlives the engine restart between scenes, so whatever a test changes on it has to be put back
// in TearDown.
class DebugOptionsTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        engine::Screen::SetSize(720, 1280);
        Scenes::RegisterGameScenes();
    }
    // The base class tears the scene down first, while the in-memory preferences are still
    // installed; they are released only afterwards.
    void TearDown() override {
        SceneFixture::TearDown();
        // Process-wide: the next test starts from the defaults.
        BiomeUtility::IsAtlasDebug = false;
        // Current can be null here, for instance when the test that builds its own DebugOptions
        // runs alone and no scene has ever loaded.
        if (DebugOptions* current = DebugOptions::Current())
            current->SetTimeScale(1);
        prefs_.reset();
        engine::Screen::Reset();
    }

    // The level is zero-based and is stored before the boot, so that the scene finds it when it
    // starts. The ten frames let the flow get going.
    void BootLevel(int level) {
        SceneProgressManager::SetCurrentLevel(level);
        engine().Boot(Scenes::kGameScene);
        Step(10);
    }
    // The options the first scene load made.
    static DebugOptions& Options() {
        DebugOptions* current = DebugOptions::Current();
        EXPECT_NE(current, nullptr) << "OnStartup did not run after the first scene load";
        return *current;
    }
    // Steps until the flow of a new game scene plays `level`; the frames it took, or -1.
    int StepUntilPlaying(const SceneProgressManager* old, int level, int limit = 600) {
        // At 60 frames a second the default limit is ten seconds. Zero is a valid result, so
        // callers test for at least 0 and not for a true value.
        for (int frames = 0; frames < limit; ++frames) {
            const auto* flow = SceneProgressManager::IfRegistered();
            // The level alone does not prove a reload, since the old scene may already play it.
            // The old pointer is only compared, never read, because its object may be gone by
            // then.
            if (flow && flow != old && flow->PlayedLevel() == level)
                return frames;
            Step();
        }
        return -1;
    }

    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
};

TEST_F(DebugOptionsTest, StageLevelOneStoresLevelZeroAndReadsOneOnTheReloadedScene) {
    BootLevel(4);
    DebugOptions& options = Options();
    // Stored level 4 reads as 5, and writing 1 below stores 0.
    EXPECT_EQ(options.StageLevel(), 5) << "shown 1-based";
    const SceneProgressManager* before = SceneProgressManager::Instance();

    options.SetStageLevel(1);
    // Checked before any frame is stepped: the value has to be in place before the reload, because
    // the new scene takes its level from there.
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 0) << "stored at once";
    ASSERT_TRUE(SceneChanger::Instance()->IsChanging()) << "a reload behind the cover";
    ASSERT_GE(StepUntilPlaying(before, 0), 0) << "the scene never reloaded at level 0";
    EXPECT_EQ(options.StageLevel(), 1);
    // SetLevel's longer delay: the cover still lies over the new scene a second later.
    Step(60);
    EXPECT_TRUE(SceneChanger::Instance()->IsChanging());
}

TEST_F(DebugOptionsTest, StageLevelOutsideALevelSceneReadsZeroAndAWriteChangesNothing) {
    engine().Boot(Scenes::kBootScene);
    DebugOptions& options = Options();
    // The stored level is 3, yet the option reads 0, because the reading depends on a running
    // level scene and not on the stored value.
    SceneProgressManager::SetCurrentLevel(3);
    EXPECT_EQ(options.StageLevel(), 0);
    engine::LogCapture log;
    options.SetStageLevel(7);
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 3);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no level"));
}

TEST_F(DebugOptionsTest, StageLevelsBelowOneAreRefused) {
    BootLevel(2);
    engine::LogCapture log;
    // The smallest int matters because turning a shown level into a stored one subtracts 1, which
    // would overflow there. The refusal has to come before that subtraction.
    for (int value : {0, -1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(value);
        Options().SetStageLevel(value);
        EXPECT_EQ(SceneProgressManager::CurrentLevel(), 2);
        EXPECT_FALSE(SceneChanger::Instance()->IsChanging());
    }
    // One warning for each of the three refused values.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 3u);
}

TEST_F(DebugOptionsTest, TimeScaleOutsideALevelSceneOnlyStoresAndInOneSetsTheRate) {
    engine().Boot(Scenes::kBootScene);
    DebugOptions& options = Options();
    // Without a registered time manager the setter has only its own stored value to change.
    ASSERT_FALSE(TimeScaleManager::IsRegistered());
    options.SetTimeScale(3);
    EXPECT_FLOAT_EQ(options.TimeScale(), 3);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1) << "nothing but the stored value changed";

    // The options still hold 3 while this scene loads, so a rate of 1 afterwards shows that the
    // stored value is not applied by itself.
    engine::SceneManager::LoadSceneAsync(Scenes::kGameScene);
    Step(5);
    ASSERT_TRUE(TimeScaleManager::IsRegistered());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1) << "a new scene keeps its own rate";
    // Now a manager is registered, so the same setter reaches its rate and, through it, the
    // engine's time scale.
    options.SetTimeScale(40);
    EXPECT_FLOAT_EQ(TimeScaleManager::Instance()->TimeScaleRate(), 40);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 40);
}

TEST_F(DebugOptionsTest, TimeScaleKeepsToItsRangeAndRefusesWhatIsNoNumber) {
    BootLevel(0);
    DebugOptions& options = Options();
    // Finite values are pulled to the nearer end of 0 to 100, so 250 becomes 100 and -2 becomes 0.
    options.SetTimeScale(250);
    EXPECT_FLOAT_EQ(options.TimeScale(), 100);
    options.SetTimeScale(-2);
    EXPECT_FLOAT_EQ(options.TimeScale(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    // The capture starts after the clamped writes, so the count below covers only the two
    // refusals. NaN and infinity leave the stored 0 as it was.
    engine::LogCapture log;
    options.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    options.SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(options.TimeScale(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
    options.SetTimeScale(1);
}

// Walks through the three situations the getter tells apart: no ball manager, a ball manager
// without a gauge, and a level scene with both.
TEST_F(DebugOptionsTest, BallRankIsThePowerOneWithoutAGaugeAndZeroWithoutABallManager) {
    engine().Boot(Scenes::kBootScene);
    EXPECT_EQ(Options().BallRank(), 0);
    Options().SetBallRank(5);  // nothing to set: no fault either

    engine().Boot(Scenes::kRewardsPreviewScene);
    ASSERT_TRUE(::Scripts::Player::BallManager::IsRegistered());
    EXPECT_EQ(Options().BallRank(), 1) << "a ball manager without a gem gauge";

    BootLevel(1);
    EXPECT_EQ(Options().BallRank(), 1);
    Options().SetBallRank(4);
    EXPECT_EQ(Options().BallRank(), 4);
    // Read from the ball manager too, so a rank remembered only by the options would not pass.
    EXPECT_EQ(::Scripts::Player::BallManager::Instance()->CurrentRank(), 4);
}

TEST_F(DebugOptionsTest, AtlasDebugModeSetsTheSwitchAndReloadsWithTheShortDelay) {
    BootLevel(3);
    DebugOptions& options = Options();
    EXPECT_FALSE(options.IsAtlasDebugMode());
    // The level stays 3 across this reload, so only a different flow object shows that a new scene
    // is running.
    const SceneProgressManager* before = SceneProgressManager::Instance();

    options.SetAtlasDebugMode(true);
    EXPECT_TRUE(BiomeUtility::IsAtlasDebug);
    EXPECT_TRUE(options.IsAtlasDebugMode());
    ASSERT_GE(StepUntilPlaying(before, 3), 0) << "the scene never reloaded";
    // The cover lifts 0.1 s after the load, then fades for 0.5 s.
    Step(40);
    EXPECT_FALSE(SceneChanger::Instance()->IsChanging());
    // Every spawned block shows the atlas test pattern.
    const auto& blocks = BlockManager::Instance()->SpawnedBlocks();
    // On an empty field the loop below would check nothing and pass.
    ASSERT_GT(blocks.Count(), 0u);
    for (const auto& entry : blocks)
        EXPECT_EQ(entry.block->Biome(), BiomeUtility::GetIndexDebug(entry.pos));
}

TEST_F(DebugOptionsTest, OnStartupRegistersOnePageOncePerProcess) {
    // Counts every page with the title, because a lookup by title could not reveal a second one.
    auto pagesNamed = [] {
        int count = 0;
        for (const auto& page : engine::OptionRegistry::Shared().Pages())
            count += page->title == DebugOptions::kPageTitle ? 1 : 0;
        return count;
    };
    engine().Boot(Scenes::kBootScene);
    DebugOptions* first = &Options();
    EXPECT_EQ(pagesNamed(), 1);
    // Startup is repeated in two ways, by a direct call and by a full engine restart with a new
    // boot. Neither may add a page or replace the options object.
    DebugOptions::OnStartup();
    Restart();
    Scenes::RegisterGameScenes();
    engine().Boot(Scenes::kBootScene);
    EXPECT_EQ(DebugOptions::Current(), first);
    EXPECT_EQ(pagesNamed(), 1);
    // Earlier tests share this object, so the value is 1 here only as long as TearDown keeps
    // restoring it.
    EXPECT_FLOAT_EQ(first->TimeScale(), 1) << "made with time scale 1";
}

TEST_F(DebugOptionsTest, ThePageShowsTheFourPropertiesAndWritesThroughTheOptions) {
    engine().Boot(Scenes::kBootScene);
    const auto page = engine::OptionRegistry::Shared().Find(DebugOptions::kPageTitle);
    ASSERT_NE(page, nullptr);
    struct Expected {
        const char* name;
        const char* category;
        // Tied to the order of types in the variant: reordering them changes these numbers without
        // changing the page.
        std::size_t kind;  // index in the option variant: float, int, bool
    };
    const Expected expected[] = {{"TimeScale", "", 0},
                                 {"StageLevel", "Level", 1},
                                 {"BallRank", "Level", 1},
                                 {"IsAtlasDebugMode", "Block", 2}};
    ASSERT_EQ(page->properties.size(), 4u);
    // Properties are compared by position, so their order on the page is part of what is checked.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(page->properties[i].name, expected[i].name);
        EXPECT_EQ(page->properties[i].category, expected[i].category);
        EXPECT_EQ(page->properties[i].value.index(), expected[i].kind);
    }
    const auto& time = std::get<engine::FloatOption>(page->properties[0].value);
    EXPECT_FLOAT_EQ(time.min, 0);
    EXPECT_FLOAT_EQ(time.max, 100);
    // Written through the page and read from the shared options, so a page bound to a copy of them
    // would fail.
    time.set(2.5f);
    EXPECT_FLOAT_EQ(Options().TimeScale(), 2.5f);
    EXPECT_FLOAT_EQ(time.get(), 2.5f);
    time.set(1);
}

TEST_F(DebugOptionsTest, PropertyChangedComesFirstThenTheStandardNotification) {
    // A separate object, not the shared one, so no other listener or page takes part.
    DebugOptions options;
    // Declared before the subscriptions, whose callbacks hold a reference to it, so it is
    // destroyed after them.
    std::vector<std::string> heard;
    auto a = options.PropertyChanged().Subscribe([&](const PropertyChange& change) {
        EXPECT_EQ(change.sender, &options);
        heard.push_back("changed:" + change.propertyName);
    });
    auto b = options.InterfacePropertyChangedEventHandler().Subscribe(
        [&](const PropertyChange& change) { heard.push_back("standard:" + change.propertyName); });
    options.SetTimeScale(2);  // the setters tell nobody
    EXPECT_THAT(heard, ::testing::IsEmpty());
    // One call has to reach both events. The shared list records them in the order they arrive,
    // which is what the next check compares.
    options.OnPropertyChanged("TimeScale");
    EXPECT_THAT(heard, ::testing::ElementsAre("changed:TimeScale", "standard:TimeScale"));
}

}  // namespace
}  // namespace Main::Scripts::Debug
