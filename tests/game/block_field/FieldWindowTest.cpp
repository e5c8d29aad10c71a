// The spawning window: its columns, rows and floors, the pool's round trip and the ball's
// floor state.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "game/ball/BallManager.h"
#include "game/block_field/BossBlock.h"
#include "game/stage/Ceiling.h"
#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

// Checks which cells BlockManager keeps spawned around the centre, and what follows from that. The
// tests move the centre or the ball, call Step so the field can update, and then look at the
// spawned keys, single cells or the ball manager's state. KeysOf reduces the spawned cells to
// their outer bounds, held in this type. The table tests rebuild the field for each case and call
// Reset at its end where a loop makes a new one.
struct Extent {
    // Each bound starts at the far end of the int range, so the first key replaces all four. With
    // no blocks at all, the minimum stays above the maximum.
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
};
Extent KeysOf(const BlockManager& field) {
    Extent e;
    for (const auto& entry : field.SpawnedBlocks()) {
        e.minX = std::min(e.minX, entry.pos.x);
        e.maxX = std::max(e.maxX, entry.pos.x);
        e.minY = std::min(e.minY, entry.pos.y);
        e.maxY = std::max(e.maxY, entry.pos.y);
    }
    return e;
}

using FieldWindowTest = FieldFixture;

TEST_F(FieldWindowTest, WidthSplitsIntoColumnsLeftAndRightOfColumnZero) {
    struct Case {
        // Column 0 is always there, and an even width puts the spare column on the right: 8 gives
        // 3 left, column 0 and 4 right.
        int width, rangeL, rangeR;
    } cases[] = {{7, 3, 3}, {8, 3, 4}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        BlockManager& field = MakeField(c.width, 2);
        EXPECT_EQ(field.RangeL(), c.rangeL);
        EXPECT_EQ(field.RangeR(), c.rangeR);
        const Extent keys = KeysOf(field);
        EXPECT_EQ(keys.minX, -c.rangeL);
        EXPECT_EQ(keys.maxX, c.rangeR);
        Reset();
    }
}

TEST_F(FieldWindowTest, WindowFollowsTheCentreRowByRow) {
    // The second argument is the reach in rows to each side of the centre: -20 - 7 = -27 and -20 +
    // 7 = -13.
    BlockManager& field = MakeField(7, 7, {.centerY = -20});
    Extent keys = KeysOf(field);
    EXPECT_EQ(keys.minY, -27);
    EXPECT_EQ(keys.maxY, -13);
    // As one row enters below, one leaves above, so the total must not change.
    const std::size_t before = field.SpawnedBlocks().Count();

    center_->transform().SetPosition({0, -21, 0});
    Step();
    keys = KeysOf(field);
    EXPECT_EQ(keys.minY, -28);
    EXPECT_EQ(keys.maxY, -14);
    EXPECT_EQ(field.SpawnedBlocks().Count(), before);
    EXPECT_EQ(Find(0, -13), nullptr);
}

// A ball that fell faster than the view followed (the centre lags behind it) fell through
// rows not spawned yet, the goal's among them, and out of the stage: the level could not
// be completed.
TEST_F(FieldWindowTest, TheWindowReachesUnderABallThatFellBelowIt) {
    // The centre alone would give rows -27 to -13, which stops short of the ball placed at -31
    // below.
    BlockManager& field = MakeField(7, 7, {.centerY = -20, .withBall = true});
    ball_->transform().SetPosition({0, -31, 0});
    Step();
    Extent keys = KeysOf(field);
    EXPECT_EQ(keys.minY, -31 - BlockManager::kRowsUnderBall);
    EXPECT_EQ(keys.maxY, -13) << "the rows in view stay";
    // Two rows under the ball must have a block, so kRowsUnderBall cannot drop below 2 without
    // failing here.
    ASSERT_NE(Find(0, -33), nullptr);

    // Once the view has caught up, the window is its own again.
    center_->transform().SetPosition({0, -31, 0});
    // The ball is now one row above the centre, well inside -31 - 7 = -38, so it no longer
    // stretches the window.
    ball_->transform().SetPosition({0, -30, 0});
    Step();
    keys = KeysOf(field);
    EXPECT_EQ(keys.minY, -38);
    EXPECT_EQ(keys.maxY, -24);
}

// Exact halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -10.5 gives -10 but
// -11.5 gives -12. Rounding halves away from zero would fail on 2.5, -10.5 and -2.5.
TEST_F(FieldWindowTest, CentreRoundsHalvesToEven) {
    BlockManager& field = MakeField(3, 1);
    struct Case {
        float x, y;
        GridPos cell;
    } cases[] = {{2.5f, -10.5f, {2, -10}}, {3.5f, -11.5f, {4, -12}}, {-2.5f, -9.5f, {-2, -10}}};
    for (const Case& c : cases) {
        center_->transform().SetPosition({c.x, c.y, 0});
        // Read without a Step in between, so the answer has to come from where the centre is now.
        EXPECT_EQ(field.CenterPoint(), c.cell) << c.x << ", " << c.y;
    }
}

// The floor height is 10 + 2 + 3 = 15, and the goal sits at 2 * 15 + 12 = 42 rows down. A centre
// of -30 with a reach of 30 covers rows 0 to -60, so every floor and the space under the last one
// are in view at once.
TEST_F(FieldWindowTest, FloorsLeaveTheBandEmptyAndStopBelowTheLastFloor) {
    // H = 15: rows with |y| mod 15 of 11 to 14 are the band; the goal row is -42.
    BlockManager& field = MakeField(
        7, 30,
        {.centerY = -30, .layerRange = 10, .goalLayer = 3, .emptyRangeUp = 2, .emptyRangeDown = 3});
    EXPECT_FLOAT_EQ(field.MaxDepth(), -42);
    ASSERT_NE(Find(0, -42), nullptr);
    EXPECT_NE(dynamic_cast<BossBlock*>(Find(0, -42)), nullptr) << "the goal";
    for (const auto& entry : field.SpawnedBlocks()) {
        // The goal stands inside the band, as 42 mod 15 is 12, so it is left out of the rule for
        // ordinary rows.
        if (entry.pos == GridPos{0, -42})
            continue;
        // Rows count downward from zero, so the sign is dropped before taking the remainder.
        const int h = std::abs(entry.pos.y) % 15;
        EXPECT_LE(h, 10) << entry.pos.y;
        EXPECT_GT(entry.pos.y, -45);
        // Row 12 of the earlier floors is -12 and -27; the goal belongs to the last floor alone.
        EXPECT_FALSE(entry.pos.x == 0 && h == 12) << "goal column of an earlier floor";
    }
    // 40 mod 15 is 10, the last row with blocks; 41 mod 15 is 11, the first row of the band.
    EXPECT_NE(Find(1, -40), nullptr);
    EXPECT_EQ(Find(1, -41), nullptr);
}

// Each case pushes one setting to an extreme. The first half checks that what is spawned agrees
// with the floor layout; the second walks the centre down and passes if nothing stops the program.
TEST_F(FieldWindowTest, OddSettingsDoNotBreakTheWindow) {
    struct Case {
        const char* name;
        int width, rangeY, layerRange, goalLayer;
    } cases[] = {{"width 1", 1, 3, 10, 2},
                 {"layerRange 0", 5, 3, 0, 3},
                 {"goalLayer 1", 5, 3, 10, 1},
                 {"rangeY beyond the stage", 5, 60, 10, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockManager& field = MakeField(c.width, c.rangeY,
                                        {.centerY = -8,
                                         .layerRange = c.layerRange,
                                         .goalLayer = c.goalLayer,
                                         .emptyRangeUp = 1,
                                         .emptyRangeDown = 1});
        const FloorLayout floors = field.Floors();
        for (const auto& entry : field.SpawnedBlocks()) {
            const CellRole role = floors.RoleOf(entry.pos);
            // A goal cell is accepted at the deepest row and nowhere else.
            EXPECT_TRUE(role == CellRole::Blocks ||
                        (role == CellRole::Goal && entry.pos.y == field.MaxDepth()))
                << entry.pos.x << ", " << entry.pos.y;
            EXPECT_LT(entry.pos.y, -2);
        }
        // The centre goes from -8 to -37 one row at a time, with two long frames at each row so
        // the field can follow.
        for (int i = 0; i < 30; ++i) {
            center_->transform().SetPosition({0, -8.0f - static_cast<float>(i), 0});
            Step(2, 0.2);
        }
        Reset();
    }
}

// Damage lives in the cell's record and not in the pooled block, so it must survive the block
// being released and spawned again.
TEST_F(FieldWindowTest, ACellComesBackWithTheRecordItLeftWith) {
    BlockManager& field = BuildField({"8 8 8", "9 9 9", "10 10 10"});
    At(1, -9).SetHp(-3);  // damaged beyond breaking: a hole when it returns
    Break(1, -9);
    At(0, -10).SetHp(2);
    center_->transform().SetPosition({0, 40, 0});  // far away: every cell released
    Step();
    EXPECT_TRUE(field.SpawnedBlocks().Empty());
    center_->transform().SetPosition({0, -10, 0});
    Step();
    // A broken cell still has an entry when it returns: Find gives the block, but its object is
    // inactive.
    ASSERT_NE(Find(1, -9), nullptr);
    EXPECT_TRUE(At(1, -9).IsBreak());
    EXPECT_FALSE(At(1, -9).gameObject().ActiveSelf());
    EXPECT_EQ(At(0, -10).Hp(), 2);
    EXPECT_FALSE(At(0, -10).IsBreak());
}

// The cases depend on their order, because the state follows the deepest row reached so far.
// Sorting them differently or resetting between them would change the expected modes.
TEST_F(FieldWindowTest, BallFloorStateFollowsTheDeepestRow) {
    BlockManager& field = MakeField(3, 2,
                                    {.centerY = -5,
                                     .layerRange = 10,
                                     .goalLayer = 3,
                                     .emptyRangeUp = 2,
                                     .emptyRangeDown = 3,
                                     .withBall = true});
    auto& ballManager = VelmoraKit::Common::AddManager<Player::BallManager>();
    // Connected before the first Step, so that no floor event of the field is missed.
    ballManager.FollowField(field.Events());
    auto& ceiling = *LevelSystem::Ceiling::Instance();
    using Mode = Player::CameraUpdateMode;

    ball_->transform().SetPosition({0, 3, 0});  // above the surface: nothing changes
    Step();
    EXPECT_EQ(ballManager.CurrentCameraUpdateMode(), Mode::Disable);

    struct Case {
        // With a floor height of 15, the mode changes after row -12, where the first floor's goal
        // column would be, and -26 lies in the same part of the second floor as -11 does in the
        // first.
        float y;
        Mode mode;
    } cases[] = {{-11, Mode::Always},    {-12, Mode::Always},    {-13, Mode::Collision},
                 {-14, Mode::Collision}, {-15, Mode::Collision}, {-26, Mode::Always}};
    for (const Case& c : cases) {
        ball_->transform().SetPosition({0, c.y, 0});
        Step();
        EXPECT_EQ(ballManager.CurrentCameraUpdateMode(), c.mode) << c.y;
    }
    EXPECT_GT(ceiling.FallSpeedRate(), 1.0f);  // floor 1 reached
    // Climbing back up changes nothing.
    ball_->transform().SetPosition({0, -14, 0});
    // On the way down row -14 gave Collision; now that -26 has been reached, the same row leaves
    // Always in place.
    Step();
    EXPECT_EQ(ballManager.CurrentCameraUpdateMode(), Mode::Always);
    (void)field;
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing

namespace Scripts::BlockSystem::testing {
namespace {

using FieldWindowDeathTest = FieldFixture;

// The cell is the centre of the window but a dot in the grid, so being in range is not enough. The
// expected text is a regular expression matched against the child process's error output, which is
// why the brackets are escaped.
TEST_F(FieldWindowDeathTest, AskingForACellThatIsNotSpawnedStopsAtTheCall) {
    BlockManager& field = BuildField({". 8 .", ". . .", ". . ."});
    EXPECT_DEATH(field.GetBlock(0, -10), "no block is spawned at \\(0, -10\\)");
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing

namespace Scripts::BlockSystem::testing {
namespace {

using FieldWindowDeathTest = FieldFixture;

// A caller's mistake, never a player's: the field hands out only cells it spawned.
TEST_F(FieldWindowDeathTest, AskingForACellThatIsNotSpawnedStopsNamingTheCell) {
    // In this style the child process runs the test again from its start instead of forking in the
    // middle, so the field is built a second time there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BlockManager& field = BuildField({". . .", ". 8 .", ". . ."});
    // This cell lies far outside the window, unlike the empty cell within it in the test above.
    EXPECT_DEATH(field.GetBlock(40, 40), "no block is spawned at \\(40, 40\\)");
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
