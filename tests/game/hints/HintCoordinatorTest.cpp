/*
 * Checks when HintCoordinator asks for a move suggestion and what it then shows on the swipe
 * overlay. The coordinator owns a SearchHandle, which passes requests to the fixture's FakeSearch;
 * a test sets the answer there and reads how often it was asked. With `hold` off the search
 * finishes without waiting, so the overlay can be checked right after GetHintAsync. Nothing is
 * searched until Activate hands over the search, and a hint then needs the interval of 5 s to pass
 * without a touch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/tasks/Coroutines.h"
#include "engine/time/Time.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/blocks/BlockData.h"
#include "game/hints/HintCoordinator.h"
#include "game/hints/SwipeTutorial.h"
#include "game/kit/SceneDirectlyManager.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Puzzle::Analysis::Testing {
namespace {

using Scripts::BlockSystem::PuzzleBlock;
using Scripts::Tutorial::SwipeTutorial;

// Answers with the suggestions it is given; while `hold` is set it answers only when
// released, as a search that takes its time would.
class FakeSearch final : public IMoveSuggestionService {
  public:
    engine::Task<> BuildSuggestionsAsync(int maxCount, std::vector<MoveSuggestion>& answers,
                                         engine::CancellationToken cancellation) override {
        // Counted on entry, before the wait, so a request that is cancelled while held still
        // counts.
        ++calls;
        lastMaxCount = maxCount;
        std::vector<MoveSuggestion> mine = answer;  // the answer as it was when asked
        if (hold)
            co_await engine::WaitUntil([this] { return !hold; }, cancellation);
        answers = std::move(mine);
    }

    std::vector<MoveSuggestion> answer;
    bool hold = false;
    int calls = 0;
    int lastMaxCount = 0;
};

// What the coordinator owns: a handle on the test's search, so the search outlives it.
class SearchHandle final : public IMoveSuggestionService {
  public:
    explicit SearchHandle(FakeSearch& search) : search_(search) {}
    engine::Task<> BuildSuggestionsAsync(int maxCount, std::vector<MoveSuggestion>& answers,
                                         engine::CancellationToken cancellation) override {
        return search_.BuildSuggestionsAsync(maxCount, answers, std::move(cancellation));
    }

  private:
    FakeSearch& search_;
};

class HintCoordinatorTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::SceneRegistry::Register(
            "BlockScene", [] { VelmoraKit::Common::AddManager<SceneDirectlyManager>(); });
        engine().Boot("BlockScene");
        overlay = &engine::GameObject::Create("SwipeTutorial").AddComponent<SwipeTutorial>();
        // Starts hidden, so an overlay seen active was turned on by the coordinator or by the test
        // itself.
        overlay->gameObject().SetActive(false);
        hints = &engine::GameObject::Create("HintCoordinator").AddComponent<HintCoordinator>();
        hints->interval = 5;
        hints->swipeTutorial = overlay;
        for (int i = 0; i < 6; ++i)
            blocks.push_back(&Block(i));
    }
    PuzzleBlock& Block(int x) {
        auto& block = engine::GameObject::Create("Block").AddComponent<PuzzleBlock>();
        block.Init(std::make_shared<Scripts::BlockSystem::BlockData>(
                       Scripts::BlockSystem::MakeBlockRecord(9, 3)),
                   {static_cast<float>(x), -4, 0}, {}, true);
        return block;
    }
    MoveSuggestion Move(int from, int to) {
        MoveSuggestion move;
        move.From = blocks[static_cast<std::size_t>(from)];
        move.ToBlock = blocks[static_cast<std::size_t>(to)];
        return move;
    }
    FakeSearch& Activate() {
        // Init is kept out of SetUp so that a test can also look at a coordinator that was not
        // started.
        hints->Init(std::make_unique<SearchHandle>(search));
        return search;
    }
    // Past the quiet time after the last touch.
    void WaitOutTheQuietTime() { Step(static_cast<int>(hints->interval * 60) + 2); }
    // Compares the objects themselves, so a hint between other blocks does not pass, nor does an
    // overlay that still has the right ends but is hidden.
    bool Shows(int from, int to) const {
        return overlay->gameObject().ActiveSelf() &&
               overlay->StartPos() == &blocks[static_cast<std::size_t>(from)]->gameObject() &&
               overlay->EndPos() == &blocks[static_cast<std::size_t>(to)]->gameObject();
    }

    FakeSearch search;
    SwipeTutorial* overlay = nullptr;
    HintCoordinator* hints = nullptr;
    std::vector<PuzzleBlock*> blocks;
};

TEST_F(HintCoordinatorTest, InactiveItShowsNothingAndLeavesTheOverlayAsItIs) {
    overlay->gameObject().SetActive(true);
    WaitOutTheQuietTime();
    hints->GetHintAsync();
    hints->OnPlayerTouch();
    EXPECT_FALSE(hints->IsInitialized());
    EXPECT_TRUE(overlay->gameObject().ActiveSelf()) << "the tutorial's, untouched";
}

TEST_F(HintCoordinatorTest, WithinTheQuietTimeARequestHidesTheOverlayAndDoesNotSearch) {
    Activate();
    overlay->gameObject().SetActive(true);
    Step(60);
    // One second of the five has passed. No touch was made, so the quiet time already counts from
    // the activation.
    hints->GetHintAsync();
    EXPECT_EQ(search.calls, 0);
    EXPECT_FALSE(overlay->gameObject().ActiveSelf());
}

// The list is best first: of three, the third is shown; of fewer, the last; of none,
// nothing.
TEST_F(HintCoordinatorTest, AfterTheQuietTimeTheLastOfUpToThreeSuggestionsIsShown) {
    Activate();
    WaitOutTheQuietTime();
    search.answer = {Move(0, 1), Move(2, 3), Move(4, 5)};
    hints->GetHintAsync();
    EXPECT_EQ(search.lastMaxCount, 3);
    EXPECT_TRUE(Shows(4, 5));
    search.answer = {Move(0, 1), Move(2, 3)};
    hints->GetHintAsync();
    EXPECT_TRUE(Shows(2, 3));
    // An empty answer also has to take away the hint that the request before it showed.
    search.answer = {};
    hints->GetHintAsync();
    EXPECT_FALSE(overlay->gameObject().ActiveSelf());
}

TEST_F(HintCoordinatorTest, ATouchRestartsTheQuietTimeAndHidesTheHint) {
    Activate();
    WaitOutTheQuietTime();
    search.answer = {Move(0, 1)};
    hints->GetHintAsync();
    ASSERT_TRUE(Shows(0, 1));
    hints->OnPlayerTouch();
    EXPECT_FALSE(overlay->gameObject().ActiveSelf());
    const int searched = search.calls;
    Step(60);
    hints->GetHintAsync();
    EXPECT_EQ(search.calls, searched) << "quiet again first";
}

// A field that re-links nothing (the ball resting, no breaks) still gets its hint when
// the quiet time after a touch runs out, and only one.
TEST_F(HintCoordinatorTest, TheQuietTimeRunningOutAsksOnceByItself) {
    Activate();
    search.answer = {Move(0, 1)};
    // The touch starts the quiet time. One second in there is no search yet; 302 frames later the
    // 5 s are over and the search has run, and two more seconds bring no second one.
    hints->OnPlayerTouch();
    Step(60);
    EXPECT_EQ(search.calls, 0);
    WaitOutTheQuietTime();
    EXPECT_EQ(search.calls, 1);
    EXPECT_TRUE(Shows(0, 1));
    Step(120);
    EXPECT_EQ(search.calls, 1);
}

TEST_F(HintCoordinatorTest, TheQuietTimeIsRealTimeAndGoesOnThroughAHitStop) {
    Activate();
    search.answer = {Move(0, 1)};
    hints->OnPlayerTouch();
    // The wait is 302 frames, about 5.03 s of real time but just 0.5 s at this time scale, so a
    // quiet time kept in game time would not be over. The scale is static state and is set back to
    // 1 below.
    engine::Time::SetTimeScale(0.1f);
    WaitOutTheQuietTime();
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(Shows(0, 1));
}

TEST_F(HintCoordinatorTest, ANewerRequestCancelsTheOneStillSearching) {
    Activate();
    WaitOutTheQuietTime();
    search.hold = true;
    search.answer = {Move(0, 1)};
    hints->GetHintAsync();
    // Released without stepping a frame, so the first request is still suspended when the second
    // runs through at once. If it were not cancelled, it would wake in the two frames stepped
    // below and put its older move on the overlay.
    search.hold = false;
    search.answer = {Move(2, 3)};
    hints->GetHintAsync();
    // Exactly the two requests made here: after activation alone, with no touch, the quiet time
    // running out asks nothing by itself.
    EXPECT_EQ(search.calls, 2);
    EXPECT_TRUE(Shows(2, 3));
    Step(2);
    EXPECT_TRUE(Shows(2, 3)) << "the older request, released now, shows nothing";
}

TEST_F(HintCoordinatorTest, DestroyingTheCoordinatorCancelsItsRequest) {
    Activate();
    WaitOutTheQuietTime();
    search.hold = true;
    search.answer = {Move(0, 1)};
    hints->GetHintAsync();
    // The frame stepped next lets the destruction take effect before the search is released, so a
    // request still alive would answer after its coordinator is gone. The overlay sits on an
    // object of its own and can still be read.
    engine::World::Destroy(&hints->gameObject());
    Step();
    search.hold = false;
    Step(2);
    EXPECT_FALSE(overlay->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace Scripts::Puzzle::Analysis::Testing
