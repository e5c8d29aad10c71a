#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/PlayBotPlan.h"

namespace app {
namespace {

TEST(PlayBotPlanTest, ADragShiftsEveryBlockOnItsPathBackByOne) {
    EXPECT_THAT(DragPath({0, 0}, {2, -1}),
                ::testing::ElementsAre(GridPos{1, 0}, GridPos{2, 0}, GridPos{2, -1}));
    KindMap kinds{{{0, 0}, 9}, {{1, 0}, 3}, {{2, 0}, 4}, {{2, -1}, 5}};
    KindMap after = AfterDrag(kinds, {0, 0}, {2, -1});
    EXPECT_EQ(after.at({2, -1}), 9);
    EXPECT_EQ(after.at({0, 0}), 3);
    EXPECT_EQ(after.at({1, 0}), 4);
    EXPECT_EQ(after.at({2, 0}), 5);
    EXPECT_EQ(after.size(), 4u);
}

TEST(PlayBotPlanTest, TheBodyAfterADragIsMeasuredWithoutCopyingTheField) {
    // 9 . 3 9 9 : dragging the left 9 two cells right shifts the 3 back and joins the 9s.
    KindMap kinds{{{0, 0}, 9}, {{2, 0}, 3}, {{3, 0}, 9}, {{4, 0}, 9}};
    EXPECT_EQ(BodySizeAfterDrag(kinds, {0, 0}, {2, 0}), 3);
    EXPECT_EQ(BodySizeAfterDrag(kinds, {0, 0}, {2, 0}),
              BodySize(AfterDrag(kinds, {0, 0}, {2, 0}), {2, 0}));
    EXPECT_EQ(BodySizeAfterDrag(kinds, {0, 0}, {1, 0}), 1);
    EXPECT_EQ(BodySizeAfterDrag(kinds, {7, 7}, {1, 0}), 0) << "no block to drag";
}

TEST(PlayBotPlanTest, EmptyCellsOnThePathStayEmptyBehindTheBlock) {
    KindMap after = AfterDrag({{{0, 0}, 9}, {{2, 0}, 3}}, {0, 0}, {2, 0});
    EXPECT_EQ(after.at({2, 0}), 9);
    EXPECT_EQ(after.at({1, 0}), 3);
    EXPECT_FALSE(after.contains({0, 0}));
}

TEST(PlayBotPlanTest, BodiesFollowTheLinkRule) {
    KindMap kinds{{{0, 0}, 9}, {{1, 0}, 9}, {{1, -1}, 9}, {{2, 0}, 8},
                  {{5, 0}, 0}, {{6, 0}, 1}, {{6, 1}, 0}};
    EXPECT_EQ(BodySize(kinds, {0, 0}), 3);
    EXPECT_EQ(BodySize(kinds, {2, 0}), 1);
    EXPECT_EQ(BodySize(kinds, {5, 0}), 3) << "line kinds 0 and 1 link";
    EXPECT_EQ(BodySize(kinds, {3, 3}), 0);
}

}  // namespace
}  // namespace app
