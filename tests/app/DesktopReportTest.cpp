// What the state report says: the frame times and the game's own fields.

#include <gtest/gtest.h>

#include "app/DesktopFrameStats.h"
#include "app/DesktopStateReport.h"
#include "engine/platform/StateReport.h"

namespace app {
namespace {

TEST(DesktopFrameStatsTest, MeanAndP99OverTheLastMinuteOfFrames) {
    DesktopFrameStats stats;
    EXPECT_EQ(stats.P99Ms(), 0);
    for (int i = 1; i <= 100; ++i)
        stats.Add(i);  // 1 .. 100 ms
    EXPECT_DOUBLE_EQ(stats.MeanMs(), 50.5);
    // Of 100 samples the 99th smallest is taken as it stands; the result is not interpolated
    // between 99 and 100.
    EXPECT_DOUBLE_EQ(stats.P99Ms(), 99);
    EXPECT_DOUBLE_EQ(stats.MaxMs(), 100);
    // Old frames leave the window: a minute of 2 ms frames forgets the slow start.
    for (std::size_t i = 0; i < DesktopFrameStats::kWindow; ++i)
        stats.Add(2);
    // Count stops at kWindow although 100 + kWindow frames were added.
    EXPECT_EQ(stats.Count(), DesktopFrameStats::kWindow);
    EXPECT_DOUBLE_EQ(stats.MaxMs(), 2);
}

TEST(StateReportTest, TheGamesFieldsAppearUnderGameWhileRegistered) {
    int depth = 3;
    // The getter captures depth by reference and is run when the report is built, so the report
    // must show 7, set later, and not the 3 held at registration.
    const auto ball = engine::StateReport::Add("ballDepth", [&] { return depth; });
    const auto broken = engine::StateReport::Add(
        "broken", []() -> nlohmann::json { throw std::runtime_error("x"); });
    DesktopState state;
    state.reason = "tick";
    state.scene = "Boot";
    state.presses = 2;
    depth = 7;
    const nlohmann::json report = StateReportJson(state, DesktopFrameStats());
    EXPECT_EQ(report["reason"], "tick");
    EXPECT_EQ(report["pointer"]["presses"], 2);
    EXPECT_EQ(report["game"]["ballDepth"], 7);
    // A getter that throws costs its own field alone: it becomes null, and ballDepth beside it is
    // still reported.
    EXPECT_TRUE(report["game"]["broken"].is_null());
    engine::StateReport::Remove(ball);
    engine::StateReport::Remove(broken);
    // Removing the same handle a second time must do no harm.
    engine::StateReport::Remove(broken);
    EXPECT_EQ(StateReportJson(state, DesktopFrameStats())["game"], nlohmann::json::object());
}

}  // namespace
}  // namespace app
