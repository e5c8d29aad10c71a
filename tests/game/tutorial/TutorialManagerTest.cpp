/*
 * Drives the tutorial manager through a block field fixture and checks when a step runs, what it
 * stores, how long its mark stays up and which blocks it locks. A step's action comes from the
 * fixture: it counts its runs and then waits on a flag, so a test chooses whether the step
 * finishes at once or hangs. Progress goes to an in-memory preference store that lasts for one
 * test. Time passes only through Step, whose frames last 1/60 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tasks/Coroutines.h"
#include "engine/time/Time.h"
#include "game/hints/HintCoordinator.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::Tutorial::Testing {
namespace {

using BlockSystem::BlockManager;

class TutorialManagerTest : public BlockSystem::testing::FieldFixture {
  protected:
    void SetUp() override {
        FieldFixture::SetUp();
        // The memory store is in place before the manager is created, so the manager meets no
        // saved progress from elsewhere.
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        tutorial = &VelmoraKit::Common::AddManager<TutorialManager>();
        mark = &Place("Correct", {});
        mark->SetActive(false);
        tutorial->correctObject = mark;
    }
    void TearDown() override {
        FieldFixture::TearDown();
        // Released after the base teardown, so the memory store outlives whatever that teardown
        // still runs.
        prefs_.reset();
    }
    // A step's action that counts its runs and waits until `done`.
    std::function<engine::Task<>()> Action() {
        return [this]() -> engine::Task<> {
            // Counted before the wait, so a step that starts but never finishes still shows as one
            // run.
            ++runs;
            co_await engine::WaitUntil([this] { return done; });
        };
    }

    TutorialManager* tutorial = nullptr;
    engine::GameObject* mark = nullptr;
    int runs = 0;
    // True lets an action finish inside the TutorialAsync call itself, which is why tests can
    // check the stored key without a Step.
    bool done = true;
    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
};

// Which steps run, and what a finished one leaves behind.
TEST_F(TutorialManagerTest, AStepRunsWhenActiveAndNewOrReplayedThenStoresItsKey) {
    struct Case {
        const char* name;
        bool active;
        int stored;
        bool forceReplay;
        bool runs;
    };
    for (const Case& c :
         {Case{"inactive", false, 0, true, false}, Case{"new", true, 0, false, true},
          Case{"done before", true, 1, false, false},
          Case{"done before, replayed", true, 1, true, true}}) {
        SCOPED_TRACE(c.name);
        runs = 0;
        engine::PlayerPrefs::SetInt("Step", c.stored);
        tutorial->TutorialAsync(c.active, "Step", Action(), true, c.forceReplay).Forget();
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        // A run leaves 1, while a skipped step leaves the stored value alone: "inactive" keeps its
        // 0 although it asks for a replay.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Step"), c.runs ? 1 : c.stored);
    }
}

TEST_F(TutorialManagerTest, TheCorrectMarkShowsForOneRealSecondAfterAStepThatAsksForIt) {
    tutorial->TutorialAsync(true, "Quiet", Action(), true, false).Forget();
    EXPECT_FALSE(mark->ActiveSelf()) << "isDontShowCheck";
    tutorial->TutorialAsync(true, "Shown", Action(), false, false).Forget();
    EXPECT_TRUE(mark->ActiveSelf());
    engine::Time::SetTimeScale(0);  // a paused game still lets it go
    Step(50);
    EXPECT_TRUE(mark->ActiveSelf());
    // 50 frames are about 0.83 s and 62 are about 1.03 s, so the two checks sit on either side of
    // the second.
    Step(12);
    EXPECT_FALSE(mark->ActiveSelf());
    engine::Time::SetTimeScale(1);
}

TEST_F(TutorialManagerTest, ASecondCorrectMarkRestartsTheSecond) {
    tutorial->Correct();
    Step(40);
    tutorial->Correct();
    Step(40);
    // 80 frames, or 1.33 s, have passed since the first mark but only 40 since the second; a timer
    // left over from the first would have hidden it.
    EXPECT_TRUE(mark->ActiveSelf()) << "one second from the second mark";
    Step(22);
    EXPECT_FALSE(mark->ActiveSelf());
}

TEST_F(TutorialManagerTest, AStepLeftUnfinishedWhenTheSceneGoesStoresNothing) {
    done = false;
    tutorial->TutorialAsync(true, "Step", Action(), false, false).Forget();
    ASSERT_EQ(runs, 1);
    engine::World::Destroy(&tutorial->gameObject());
    // The flag is still false in this frame, so the manager goes while its step is waiting;
    // setting the flag afterwards must not store the key.
    Step();
    done = true;
    Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Step"), 0);
}

// Kinds 8 to 31 (colours of block levels 1 to 3) are locked and freed together; the
// special kinds and deeper levels keep their own permissions.
TEST_F(TutorialManagerTest, SetBlockMovesChangesOnlyTheKindsEightToThirtyOne) {
    // 8 and 31 are the ends of the locked range, 7 and 32 their neighbours just outside it.
    BlockManager& field = BuildField({"7 8 31 32 9"});
    tutorial->SetBlockMoves(false, false);
    for (const auto& [cell, block] : field.SpawnedBlocks()) {
        SCOPED_TRACE(block->Biome());
        const bool locked = block->Biome() >= 8 && block->Biome() <= 31;
        EXPECT_EQ(block->CanSwipeMove(), !locked);
        EXPECT_EQ(block->CanSwitchMove(), !locked);
    }
    // The two arguments act separately: the first governs swiping, the second switching.
    tutorial->SetBlockMoves(false, true);
    EXPECT_FALSE(Find(-1, -10)->CanSwipeMove());
    EXPECT_TRUE(Find(-1, -10)->CanSwitchMove());
    tutorial->SetBlockMoves(true, true);
    for (const auto& [cell, block] : field.SpawnedBlocks())
        EXPECT_TRUE(block->CanSwipeMove() && block->CanSwitchMove());
}

}  // namespace
}  // namespace Scripts::Tutorial::Testing
