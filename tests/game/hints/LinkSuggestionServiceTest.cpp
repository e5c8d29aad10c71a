/*
 * Checks how LinkSuggestionService ranks the moves it offers on a field of blocks. A test draws a
 * field into the fixture's map, Search runs a fresh service over that map, and the moves are
 * compared with blocks looked up by cell. An insertion puts a block between two ends in a row; a
 * placement, offered when no insertion exists, puts it under a block of its kind. The score is the
 * distance in cells, across plus down, from the moved block to its target.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/block_field/SpawnedBlockMap.h"
#include "game/blocks/BlockData.h"
#include "game/hints/LinkSuggestionService.h"
#include "game/kit/SceneDirectlyManager.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Puzzle::Analysis::Testing {
namespace {

using Scripts::BlockSystem::GridPos;
using Scripts::BlockSystem::PuzzleBlock;

// Fields drawn as text, top row first; the top row is y = 0 and rows go down to
// negative y. A digit or letter is a block of that biome ('0'..'9' = 0..9, 'a' = 10 ...),
// '.' an empty cell. Blocks enter the map left to right, top to bottom, unless a test
// adds them itself.
class LinkSuggestionServiceTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::SceneRegistry::Register(
            "BlockScene", [] { VelmoraKit::Common::AddManager<SceneDirectlyManager>(); });
        engine().Boot("BlockScene");
    }

    // The block's world position equals its cell, one unit a cell. The map gets only a pointer,
    // while the block belongs to the game object made here. The order of Add calls sets the map
    // order that decides ties.
    PuzzleBlock& Add(GridPos pos, int biome) {
        auto& block = engine::GameObject::Create("Block").AddComponent<PuzzleBlock>();
        block.Init(std::make_shared<Scripts::BlockSystem::BlockData>(
                       Scripts::BlockSystem::MakeBlockRecord(biome, 5)),
                   {static_cast<float>(pos.x), static_cast<float>(pos.y), 0}, {}, true);
        map.Set(pos, &block);
        return block;
    }
    void Draw(const std::vector<std::string>& rows) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const char ch = rows[r][c];
                if (ch == '.')
                    continue;
                // Digits sort below letters in ASCII, so one comparison splits them: '7' gives 7
                // and 'c' gives 12. The '.' had to be skipped first, as it would come out as -2.
                const int biome = ch <= '9' ? ch - '0' : ch - 'a' + 10;
                Add({static_cast<int>(c), -static_cast<int>(r)}, biome);
            }
    }
    PuzzleBlock* At(int x, int y) const { return map.Find({x, y}); }
    std::vector<MoveSuggestion> Search(int maxCount = 10) {
        LinkSuggestionService service(map);
        return service.BuildSuggestions(maxCount);
    }

    Scripts::BlockSystem::SpawnedBlockMap map;
};

TEST_F(LinkSuggestionServiceTest, AnEmptyFieldHasNoSuggestion) {
    EXPECT_TRUE(Search().empty());
}

// The target is the 5 at (1, 0). The 3 at (4, -2) is 3 + 2 = 5 cells away and the one at (0, -3)
// is 1 + 3 = 4, so the second is moved and the score is 4.
TEST_F(LinkSuggestionServiceTest, MovesTheNearestLoneBlockBetweenTwoOfItsKind) {
    Draw({"353..", ".....", "....3", "3...."});
    auto moves = Search();
    ASSERT_EQ(moves.size(), 1u);
    const MoveSuggestion& m = moves[0];
    EXPECT_EQ(m.Reason, SuggestionReason::InsertBetweenSameColor);
    EXPECT_EQ(m.From, At(0, -3)) << "1 + 3 cells beats 3 + 2";
    EXPECT_EQ(m.ToBlock, At(1, 0));
    EXPECT_EQ(m.ToIndex, (GridPos{1, 0}));
    EXPECT_EQ(m.EndA, At(0, 0));
    EXPECT_EQ(m.EndB, At(2, 0));
    EXPECT_EQ(m.Score, 4);
}

TEST_F(LinkSuggestionServiceTest, LineBlocksBridgeWithKindOneAndAreProposedEvenWhenLinked) {
    {
        SCOPED_TRACE("0 . 1 with a 4 between: only kind 1 may bridge");
        Draw({"041", "...", "0.1"});
        auto moves = Search();
        ASSERT_FALSE(moves.empty());
        // The 0 at (0, -2) is just as far from the target, 1 + 2 = 3 cells, and earlier in map
        // order, so neither distance nor a tie rule explains the choice of the 1.
        EXPECT_EQ(moves[0].From, At(2, -2));
        EXPECT_EQ(moves[0].ToIndex, (GridPos{1, 0}));
    }
    map.Clear();
    {
        SCOPED_TRACE("0 1 0: the middle differs from the bridge kind 0, so it is proposed");
        Draw({"010", "...", "..0"});
        auto moves = Search();
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves[0].Reason, SuggestionReason::InsertBetweenSameColor);
        EXPECT_EQ(moves[0].ToBlock, At(1, 0));
        EXPECT_EQ(moves[0].From, At(2, -2));
    }
}

TEST_F(LinkSuggestionServiceTest, PlacesUnderABlockOnlyWhenNoInsertionExists) {
    {
        SCOPED_TRACE("no triple: the 9 goes under the other 9");
        // Each 9 could go under the other. Under (0, 0) is row -1 and under (1, -2) is row -3, so
        // the first move takes the lower 9 to (0, -1), 1 + 1 = 2 cells.
        Draw({"9.", "..", ".9"});
        auto moves = Search();
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[0].Reason, SuggestionReason::PlaceUnderNeighbor);
        EXPECT_EQ(moves[0].ToBlock, At(0, 0)) << "the higher target row first";
        EXPECT_EQ(moves[0].From, At(1, -2));
        EXPECT_EQ(moves[0].ToIndex, (GridPos{0, -1}));
        EXPECT_EQ(moves[0].EndA, At(0, 0));
        EXPECT_EQ(moves[0].EndB, nullptr);
        EXPECT_EQ(moves[0].Score, 2);
    }
    map.Clear();
    {
        SCOPED_TRACE("one triple anywhere: no placement at all");
        // The two 9s stand as they did above, where they gave two placements; the a8a triple, with
        // a spare a at (0, -4), now suppresses them.
        Draw({"9....", ".....", ".9...", "..a8a", "a...."});
        auto moves = Search();
        ASSERT_FALSE(moves.empty());
        for (const auto& m : moves)
            EXPECT_EQ(m.Reason, SuggestionReason::InsertBetweenSameColor);
    }
}

TEST_F(LinkSuggestionServiceTest, BreaksTiesByTheHigherRowThenByMapOrder) {
    {
        SCOPED_TRACE("same distance: the higher row, even when met later");
        // Added ahead of the drawing so that it comes first in map order; otherwise map order
        // alone could explain the result.
        PuzzleBlock& lower = Add({3, -2}, 5);
        Draw({"...5", "575."});
        // Target (1, -1): both lone 5s are 3 cells away.
        auto moves = Search();
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].From, At(3, 0));
        EXPECT_NE(moves[0].From, &lower);
    }
    map.Clear();
    {
        SCOPED_TRACE("same distance and row: the first in map order");
        PuzzleBlock& first = Add({3, -2}, 5);
        Draw({"545"});
        Add({-1, -2}, 5);
        // Target (1, 0): (3, -2) and (-1, -2) are both 4 cells away, in the same row.
        auto moves = Search();
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].From, &first);
    }
}

TEST_F(LinkSuggestionServiceTest, PrefersALoneCandidateAndFallsBackToALinkedOne) {
    {
        SCOPED_TRACE("a far lone 3 beats a near linked one");
        // The 3 at (5, -2) is 4 + 2 = 6 cells from (1, 0) and the linked one at (1, -2) only 2, so
        // being alone outweighs distance.
        Draw({"353...", "......", ".33..3"});
        auto moves = Search();
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves[0].From, At(5, -2));
    }
    map.Clear();
    {
        SCOPED_TRACE("only linked 3s: the nearest of them");
        Draw({"353...", "......", ".33..."});
        auto moves = Search(1);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].From, At(1, -2));
        EXPECT_EQ(moves[0].Score, 2);
    }
}

TEST_F(LinkSuggestionServiceTest, HeldOrBrokenBlocksAreNeverCandidatesEndsOrAnchors) {
    Draw({"353.", "....", "...3"});
    // In an insertion ToBlock is the block in the middle, not an end, so it counts as a mention
    // only for a placement, where it is the anchor.
    auto mentions = [](const MoveSuggestion& m, const PuzzleBlock* b) {
        return m.From == b || m.EndA == b || m.EndB == b ||
               (m.Reason == SuggestionReason::PlaceUnderNeighbor && m.ToBlock == b);
    };
    struct Case {
        const char* name;
        GridPos cell;
        bool broken;
    };
    // Each case takes out one of the three 3s, and an insertion needs all three: two ends and one
    // to move.
    for (const Case& c :
         {Case{"held candidate", {3, -2}, false}, Case{"broken candidate", {3, -2}, true},
          Case{"held end", {2, 0}, false}, Case{"broken end", {0, 0}, true}}) {
        SCOPED_TRACE(c.name);
        PuzzleBlock* block = At(c.cell.x, c.cell.y);
        if (c.broken)
            block->SetBreakState(true);
        else
            block->IsPickup = true;
        auto moves = Search();
        for (const auto& m : moves) {
            EXPECT_FALSE(mentions(m, block));
            EXPECT_EQ(m.Reason, SuggestionReason::PlaceUnderNeighbor)
                << "without it no triple is left";
        }
        block->SetBreakState(false);
        block->IsPickup = false;
    }
    EXPECT_EQ(Search()[0].Reason, SuggestionReason::InsertBetweenSameColor);
}

TEST_F(LinkSuggestionServiceTest, OrdersByTargetRowThenScoreAndKeepsAtLeastOne) {
    // The 8 travels 8 + 3 = 11 cells to (1, 0) and the 9 only 1 + 2 = 3 to (1, -2), so sorting by
    // score first would swap them.
    Draw({"8a8.......", "..........", "9c9.......", ".........8", "9........."});
    auto all = Search(10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].ToIndex, (GridPos{1, 0})) << "the higher target first, though farther";
    EXPECT_EQ(all[0].Score, 11);
    EXPECT_EQ(all[1].ToIndex, (GridPos{1, -2}));
    EXPECT_EQ(all[1].Score, 3);
    // A limit below one is treated as one.
    for (int maxCount : {0, -3, 1}) {
        SCOPED_TRACE(maxCount);
        auto one = Search(maxCount);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].ToIndex, (GridPos{1, 0}));
    }
}

TEST_F(LinkSuggestionServiceTest, TheTaskIsCompleteAtOnceAndEndsOnCancellation) {
    Draw({"353", "..3"});
    LinkSuggestionService service(map);
    std::vector<MoveSuggestion> answers{MoveSuggestion{}};  // a stale answer, replaced
    // The search is done before the call returns, so the answers can be read without stepping the
    // engine.
    auto task = service.BuildSuggestionsAsync(3, answers, {});
    EXPECT_TRUE(task.IsCompleted());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].ToIndex, (GridPos{1, 0}));
    engine::CancellationTokenSource source;
    source.Cancel();
    EXPECT_THROW(service.BuildSuggestions(3, source.Token()), engine::OperationCanceledException);
}

}  // namespace
}  // namespace Scripts::Puzzle::Analysis::Testing
