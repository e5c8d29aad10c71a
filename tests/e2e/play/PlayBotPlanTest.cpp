#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/PlayBotPlan.h"

namespace app {
namespace {

constexpr int kA = 9;  // coloured kinds of block level 1
constexpr int kB = 10;
constexpr int kC = 11;
constexpr int kD = 12;
constexpr int kSolid = 3;

// A board from rows drawn top first: "A" to "D" are coloured kinds of block level 1, "a"
// to "d" the same colours at level 2, "S" a solid block, "0" and "1" the line kinds, "."
// an empty cell; `top` is the first row's y, column 0 the first character. Every block
// has `hp` hit points, and all but the solid and line blocks may be moved.
PlanBoard Board(const std::vector<std::string>& rows, int top, int hp) {
    const int width = static_cast<int>(rows.front().size());
    PlanBoard board(0, width - 1, top - static_cast<int>(rows.size()) + 1, top);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int x = 0; x < width; ++x) {
            const char c = rows[r][static_cast<std::size_t>(x)];
            if (c == '.')
                continue;
            const int kind = c == 'S'   ? kSolid
                             : c == '0' ? 0
                             : c == '1' ? 1
                             : c >= 'a' ? kA + 8 + (c - 'a')
                                        : kA + (c - 'A');
            const bool moves = c != 'S' && c != '0' && c != '1';
            board.Set({x, top - static_cast<int>(r)}, {kind, hp, moves, moves});
        }
    return board;
}

const GemTable kGems{{1, 2, 3, 4, 5, 7, 9}};

TEST(PlayBotPlanTest, ADragWalksItsRowOrItsColumnFirstAndShiftsThePathBackByOne) {
    EXPECT_THAT(DragPath({{0, 0}, {2, -1}, false}),
                ::testing::ElementsAre(GridPos{1, 0}, GridPos{2, 0}, GridPos{2, -1}));
    EXPECT_THAT(DragPath({{0, 0}, {2, -1}, true}),
                ::testing::ElementsAre(GridPos{0, -1}, GridPos{1, -1}, GridPos{2, -1}));
    // A B C
    // . . D   A to (2, -1) along the row: B, C and D each step back toward A's cell.
    const PlanBoard board = Board({"ABC", "..D"}, 0, 1);
    const PlanBoard after = AfterDrag(board, {{0, 0}, {2, -1}, false});
    EXPECT_EQ(after.At({0, 0}).kind, kB);
    EXPECT_EQ(after.At({1, 0}).kind, kC);
    EXPECT_EQ(after.At({2, 0}).kind, kD);
    EXPECT_EQ(after.At({2, -1}).kind, kA);
    EXPECT_TRUE(after.At({0, -1}).Empty());
}

// The first bot planned drags into empty cells, which the field refuses: the held block
// was let go on the way and the move came to nothing.
TEST(PlayBotPlanTest, ADragPassesOnlyBlocksThatMayBeTradedWith) {
    const PlanBoard board = Board({"A.BC", "ASBB"}, 0, 1);
    EXPECT_FALSE(CanDrag(board, {{0, 0}, {2, 0}, false})) << "through a hole";
    EXPECT_FALSE(CanDrag(board, {{0, -1}, {2, -1}, false})) << "through a solid block";
    EXPECT_TRUE(CanDrag(board, {{2, 0}, {3, -1}, false}));
    EXPECT_FALSE(CanDrag(board, {{1, -1}, {2, -1}, false})) << "a solid block does not move";
    EXPECT_FALSE(CanDrag(board, {{2, 0}, {2, 0}, false})) << "nowhere to go";
}

TEST(PlayBotPlanTest, AStrikeReachesWhatTheLinkRuleJoins) {
    const PlanBoard board = Board({"AAB01", "A.B10", "SS.1."}, 0, 3);
    struct Case {
        GridPos struck;
        std::size_t blocks;
        const char* why;
    } cases[] = {
        {{0, 0}, 3, "a coloured body, four ways"},
        {{2, -1}, 2, "another kind is a body of its own"},
        {{3, 0}, 2, "lines reach sideways only, and the two line kinds link"},
        {{0, -2}, 1, "a solid block stands alone"},
        {{1, -1}, 0, "an empty cell"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StruckBody(board, c.struck).size(), c.blocks) << c.why;
}

TEST(PlayBotPlanTest, AStackInTheBallsColumnOpensItsRowsInOneSeries) {
    // The ball rests on (1, 0) between two blocks, so it strikes that column only.
    const PlanBall ball{1, 0.8f, 1, -1};
    // The same kind three deep: three strikes open three rows, and the D row under them
    // counts for the quarter it would open with one strike of its three.
    const Forecast stack =
        ForecastStrikes(Board({"B.C", "CAB", "BAC", "DAB", "DDD"}, 1, 3), ball, 3, kGems);
    EXPECT_FLOAT_EQ(stack.rows, 3.25f);
    EXPECT_EQ(stack.broken, 3);
    EXPECT_EQ(stack.gems, 3);
    // Three kinds stacked: the same strikes open one row.
    const Forecast mixed =
        ForecastStrikes(Board({"B.C", "CAB", "BBC", "DCB", "DDD"}, 1, 3), ball, 3, kGems);
    EXPECT_FLOAT_EQ(mixed.rows, 1.25f);
    EXPECT_EQ(mixed.broken, 1);
}

TEST(PlayBotPlanTest, ABouncingBallDriftsOnAndStopsAgainstWhatStandsBesideIt) {
    // Drifting right over a flat top, its second strike falls on the level-2 body beside
    // the one it came down on, and its third breaks that body (two blocks, two gems each).
    Forecast f = ForecastStrikes(Board({"BBcc"}, 0, 2), {0.9f, 0.8f, 1, +1}, 3, kGems);
    EXPECT_EQ(f.gems, 4);
    // Drifting left against a block standing beside it, it strikes the same block again.
    f = ForecastStrikes(Board({"A...", "ABcc"}, 0, 2), {1, -0.2f, 1, -1}, 2, kGems);
    EXPECT_EQ(f.broken, 1);
    EXPECT_EQ(f.gems, 1);
    // In a shaft it breaks the body under it and falls out of the board's rows.
    f = ForecastStrikes(Board({"A.A", "ABA", "ABA"}, 0, 2), {1, 0.8f, 1, -1}, 4, kGems);
    EXPECT_TRUE(f.reachedBottom);
    EXPECT_FLOAT_EQ(f.rows, 2);
    EXPECT_EQ(f.broken, 2);
}

TEST(PlayBotPlanTest, TheBotStretchesTheBodyUnderTheBallDownItsColumn) {
    //  D . D   the ball rests on the A at (1, 0), between the two D blocks; every body
    //  B A C   there is one block tall, so standing still its three strikes open a row
    //  C B A
    //  B C B
    const PlanBoard board = Board({"D.D", "BAC", "CBA", "BCB"}, 1, 3);
    const PlanChoice choice = ChooseDrag(board, {1, 0.8f, 1, -1}, kGems, {});
    ASSERT_TRUE(choice.drag.has_value());
    // The drag leaves a body at least two rows deep under the ball (stacking the other A
    // under it, or joining the Bs around the column, whichever gives more).
    const PlanBoard after = AfterDrag(board, *choice.drag);
    int rowsOfTheColumn = 0;
    for (GridPos p : StruckBody(after, {1, 0}))
        rowsOfTheColumn += p.x == 1 ? 1 : 0;
    EXPECT_GE(rowsOfTheColumn, 2);
    EXPECT_GT(choice.value, choice.stillValue + 1);
}

TEST(PlayBotPlanTest, ASoftBlockGoesUnderTheBallInPlaceOfAHardOne) {
    //  A B C   the ball comes down on B; C has one hit point left
    //  D D D
    PlanBoard board = Board({"...", "ABC", "DDD"}, 0, 9);
    board.Set({2, -1}, {kC, 1, true, true});  // nearly broken
    const PlanChoice choice = ChooseDrag(board, {1, 0.8f, 1, -1}, kGems, {});
    ASSERT_TRUE(choice.drag.has_value());
    EXPECT_EQ(choice.drag->from, (GridPos{2, -1}));
    EXPECT_EQ(choice.drag->to, (GridPos{1, -1}));
}

TEST(PlayBotPlanTest, NoDragWhenNoneBeatsLettingTheBallWork) {
    // The ball breaks the whole A body at the next strike whatever is dragged.
    const PlanBoard board = Board({"...", "AAA", "BCD"}, 0, 1);
    const PlanChoice choice = ChooseDrag(board, {1, 0.8f, 1, -1}, kGems, {});
    EXPECT_FALSE(choice.drag.has_value());
    EXPECT_FLOAT_EQ(choice.value, choice.stillValue);
}

// The search skips drags that change nothing its forecast of standing still read, and works
// on one copy of the board that each try changes and puts back, in a workspace kept from
// search to search. Pins that it chooses exactly what forecasting every drag on a fresh
// copy of the board chooses, on random boards of many sizes, hardness and kinds.
TEST(PlayBotPlanTest, TheSearchChoosesWhatForecastingEveryDragAfreshChooses) {
    std::mt19937 random(7);
    auto roll = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int kinds[] = {kA, kB, kC, kD, kA + 8, kSolid, 0, 1, 4, 7};
    PlanWorkspace workspace;
    int drags = 0;
    for (int round = 0; round < 300; ++round) {
        const int width = roll(1, 9);
        const int height = roll(1, 14);
        PlanBoard board(-width / 2, width - 1 - width / 2, -height, -1);
        for (int y = -height; y <= -1; ++y)
            for (int x = board.MinX(); x <= board.MaxX(); ++x) {
                if (roll(0, 9) == 0)
                    continue;  // a hole
                const int kind = kinds[roll(0, roll(0, 1) == 0 ? 3 : 9)];
                const bool moves = kind != kSolid && kind != 0 && kind != 1;
                board.Set({x, y}, {kind, roll(1, 4), moves, moves || roll(0, 3) == 0});
            }
        const PlanBall ball{static_cast<float>(roll(board.MinX() - 1, board.MaxX() + 1)) +
                                static_cast<float>(roll(-4, 4)) / 10.0f,
                            static_cast<float>(roll(-height, 2)) + 0.8f, roll(1, 3),
                            roll(0, 1) == 0 ? -1 : 1};
        PlanRules rules;
        rules.maxDragCells = roll(1, 8);
        rules.strikes = roll(1, 4);
        if (roll(0, 4) == 0)
            rules.minGain = -1e9f;  // a poked ball takes any drag

        // Every drag forecast on a board of its own, in the search's order.
        const float still =
            ForecastValue(ForecastStrikes(board, ball, rules.strikes, kGems), rules);
        std::optional<PlanDrag> expected;
        float expectedValue = still;
        if (const auto land = LandingCell(board, ball)) {
            float best = still + rules.minGain;
            for (int tx = land->x - rules.targetColumns; tx <= land->x + rules.targetColumns; ++tx)
                for (int ty = land->y; ty >= land->y - rules.targetRows; --ty)
                    for (int sy = ty - rules.maxDragCells; sy <= ty + rules.maxDragCells; ++sy)
                        for (int sx = tx - rules.maxDragCells; sx <= tx + rules.maxDragCells; ++sx)
                            for (bool columnFirst : {false, true}) {
                                const PlanDrag drag{{sx, sy}, {tx, ty}, columnFirst};
                                if (drag.Cells() > rules.maxDragCells ||
                                    !board.At(drag.to).switchable || !CanDrag(board, drag) ||
                                    (columnFirst && (sx == tx || sy == ty)))
                                    continue;
                                const float value =
                                    ForecastValue(ForecastStrikes(AfterDrag(board, drag), ball,
                                                                  rules.strikes, kGems),
                                                  rules);
                                if (value - rules.gainPerCell * static_cast<float>(drag.Cells()) >
                                    best) {
                                    best = value -
                                           rules.gainPerCell * static_cast<float>(drag.Cells());
                                    expected = drag;
                                    expectedValue = value;
                                }
                            }
        }

        const PlanChoice choice = ChooseDrag(board, ball, kGems, rules, workspace);
        EXPECT_FLOAT_EQ(choice.stillValue, still) << "round " << round;
        ASSERT_EQ(choice.drag.has_value(), expected.has_value()) << "round " << round;
        if (expected) {
            EXPECT_EQ(choice.drag->from, expected->from) << "round " << round;
            EXPECT_EQ(choice.drag->to, expected->to) << "round " << round;
            EXPECT_EQ(choice.drag->columnFirst, expected->columnFirst) << "round " << round;
            EXPECT_FLOAT_EQ(choice.value, expectedValue) << "round " << round;
            ++drags;
        }
    }
    EXPECT_GT(drags, 50) << "the boards should call for drags often enough to compare";
}

}  // namespace
}  // namespace app
