/*
 * Checks the path a swipe hint takes from a start to an end, and the overlay that shows it.
 * BuildSwipePaths is tested on its own first; it gives one path for the finger and one, trimmed at
 * its end, for the line. The fixture then wires a SwipeTutorial to a line renderer, a finger and
 * an arrow, and the tests call Set with two placed objects and step frames to watch the finger
 * loop and the path follow the end. Expected positions rest on frames of 1/60 s and a pass of 1 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "game/hints/SwipeTutorial.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Tutorial::Testing {
namespace {

using engine::Vec3;

// The size check uses ASSERT, which leaves this helper before the loop could index past the
// shorter path; the calling test goes on.
void ExpectPath(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f);
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f);
    }
}

// Up or down first, then across, all 0.1 toward the viewer; the assist point marks the
// last fifth of the horizontal leg; the line stops 0.01 short of the end.
TEST(SwipePaths, AreLShapedWithTheAssistPointAndATrimmedLine) {
    struct Case {
        const char* name;
        Vec3 s, e;
        std::vector<Vec3> move, line;
    };
    const float z = -0.1f;
    // The line's assist point is taken on its trimmed leg, not copied from the finger's path.
    // Going from x = -1 to 1, the finger's is at -1 + 0.8 * 2 = 0.6, while the line ends at 0.99
    // and has it at -1 + 0.8 * 1.99 = 0.592.
    const Case cases[] = {
        {"same column: the corner is the end, no assist",
         {2, -8, 0},
         {2, -5, 0},
         {{2, -8, z}, {2, -5, z}},
         // The line keeps the corner and then its trimmed end, a hair back along the leg.
         {{2, -8, z}, {2, -5, z}, {2, -5.01f, z}}},
        {"same row: no corner",
         {0, -3, 0},
         {5, -3, 0},
         {{0, -3, z}, {4, -3, z}, {5, -3, z}},
         {{0, -3, z}, {3.992f, -3, z}, {4.99f, -3, z}}},
        {"up, then right",
         {-1, -8, 0},
         {1, -6, 0},
         {{-1, -8, z}, {-1, -6, z}, {0.6f, -6, z}, {1, -6, z}},
         {{-1, -8, z}, {-1, -6, z}, {0.592f, -6, z}, {0.99f, -6, z}}},
        {"down, then left",
         {1, -3, 0},
         {-1, -5, 0},
         {{1, -3, z}, {1, -5, z}, {-0.6f, -5, z}, {-1, -5, z}},
         {{1, -3, z}, {1, -5, z}, {-0.592f, -5, z}, {-0.99f, -5, z}}},
        {"one point: the line's direction falls back to +x",
         {1, 1, 0},
         {1, 1, 0},
         {{1, 1, z}},
         {{1, 1, z}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SwipePaths paths = BuildSwipePaths(c.s, c.e, {});
        ExpectPath(paths.move, c.move);
        ExpectPath(paths.line, c.line);
    }
}

// The three settings are the offset toward the viewer, the trim and the assist ratio. With the
// last at 0 the path is just start, corner and end.
TEST(SwipePaths, AnAssistRatioOfZeroLeavesTheAssistPointOut) {
    const SwipePaths paths = BuildSwipePaths({0, 0, 0}, {5, 2, 0}, {0.1f, 0.01f, 0});
    ExpectPath(paths.move, {{0, 0, -0.1f}, {0, 2, -0.1f}, {5, 2, -0.1f}});
}

// The start and end repeat the up-then-right case above: 2 units up to the corner at (-1, -6),
// then 2 units right.
class SwipeTutorialTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::GameObject& root = engine::GameObject::Create("SwipeTutorial");
        engine::GameObject& line = engine::GameObject::Create("Line", &root.transform());
        finger = &engine::GameObject::Create("Finger", &root.transform());
        arrow = &engine::GameObject::Create("Arrow", &root.transform());
        overlay = &root.AddComponent<SwipeTutorial>();
        renderer = &line.AddComponent<engine::LineRenderer>();
        overlay->line = renderer;
        overlay->finger = finger;
        overlay->arrowHead = arrow;
        start = &Place("Start", {-1, -8, 0});
        end = &Place("End", {1, -6, 0});
    }
    Vec3 FingerAt() const { return finger->transform().Position(); }
    float ArrowAngle() const { return arrow->transform().EulerAngles().z; }
    // The qualified call reads Component's own flag, whatever LineRenderer may declare under the
    // same name.
    bool LineShown() const { return renderer->engine::Component::Enabled(); }

    SwipeTutorial* overlay = nullptr;
    engine::LineRenderer* renderer = nullptr;
    engine::GameObject* finger = nullptr;
    engine::GameObject* arrow = nullptr;
    engine::GameObject* start = nullptr;
    engine::GameObject* end = nullptr;
};

TEST_F(SwipeTutorialTest, SetDrawsTheLineAndArrowAndTheFingerTravelsThereAndBack) {
    overlay->Set(start, end);
    ASSERT_EQ(renderer->Positions(), overlay->LinePath());
    EXPECT_EQ(arrow->transform().Position(), overlay->MovePath().back());
    EXPECT_NEAR(std::fmod(ArrowAngle() + 360, 360), 0, 1e-3f) << "points right";
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_TRUE(finger->ActiveSelf());
    EXPECT_TRUE(LineShown());

    // One pass of 1 s at constant speed along 2 + 2 units: half way is the corner.
    constexpr float kFrameTravel = 0.15f;  // 4 units a second, a frame or two either way
    // 30 frames are 0.5 s, so 2 of the 4 units. One frame covers 4 / 60 = 0.067 units, so the 0.15
    // tolerance allows two frames of lag but not three.
    Step(30);
    EXPECT_NEAR(FingerAt().x, -1, kFrameTravel);
    EXPECT_NEAR(FingerAt().y, -6, kFrameTravel);
    Step(30);
    EXPECT_NEAR(FingerAt().x, 1, kFrameTravel) << "at the end after one pass";
    Step(30);
    EXPECT_NEAR(FingerAt().y, -6, kFrameTravel);
    EXPECT_NEAR(FingerAt().x, -1, kFrameTravel) << "back at the corner: ping-pong";
    Step(30);
    EXPECT_NEAR(FingerAt().y, -8, kFrameTravel) << "back at the start";
}

// Start and end share a column, so the path has no horizontal leg and the arrow takes its angle
// from the vertical one, counted anticlockwise from +x.
TEST_F(SwipeTutorialTest, TheArrowPointsAlongAVerticalLastLeg) {
    end->transform().SetPosition({-1, -12, 0});
    overlay->Set(start, end);
    EXPECT_NEAR(ArrowAngle(), 270, 1e-3f) << "down";
    end->transform().SetPosition({-1, -2, 0});
    overlay->Set(start, end);
    EXPECT_NEAR(ArrowAngle(), 90, 1e-3f) << "up";
}

TEST_F(SwipeTutorialTest, ItFollowsAMovingEndAtALimitedRateWithoutRestartingTheFinger) {
    overlay->Set(start, end);
    const int loops = overlay->FingerLoopsStarted();
    int rebuilt = 0;
    Vec3 lastEnd = overlay->MovePath().back();
    // The end moves in every frame, so a rebuild shows as a changed last path point. One frame of
    // 0.0167 s is under the 0.02 s limit and two are over it, which gives about 15 rebuilds in 30
    // frames.
    for (int frame = 1; frame <= 30; ++frame) {
        end->transform().SetPosition({1, -6 - 0.05f * static_cast<float>(frame), 0});
        Step();
        if (!(overlay->MovePath().back() == lastEnd)) {
            ++rebuilt;
            lastEnd = overlay->MovePath().back();
        }
    }
    // 30 frames of 1/60 s, at most one rebuild per 0.02 s: every other frame.
    EXPECT_GE(rebuilt, 14);
    EXPECT_LE(rebuilt, 16);
    EXPECT_EQ(overlay->FingerLoopsStarted(), loops) << "a rebuild leaves the finger's pass";
    overlay->Set(start, end);
    EXPECT_EQ(overlay->FingerLoopsStarted(), loops + 1) << "a Set starts it over";
}

TEST_F(SwipeTutorialTest, AFixedEndStaysWhereItWasWhenTheOverlayWasEnabled) {
    overlay->endIsDynamic = false;
    // Set runs while the overlay is inactive, so that enabling it is what fixes the end at (1,
    // -6); the later move to (2, -12) must not reach the path until endIsDynamic is on again.
    overlay->gameObject().SetActive(false);
    overlay->Set(start, end);
    overlay->gameObject().SetActive(true);
    end->transform().SetPosition({2, -12, 0});
    Step(5);
    EXPECT_EQ(overlay->MovePath().back(), Vec3(1, -6, -0.1f));
    overlay->endIsDynamic = true;
    Step();
    EXPECT_EQ(overlay->MovePath().back(), Vec3(2, -12, -0.1f)) << "following again";
}

TEST_F(SwipeTutorialTest, PointsCloserThanTheHideDistanceHideEverythingAndTheFingerWaits) {
    overlay->Set(start, end);
    Step(10);
    end->transform().SetPosition(start->transform().Position() + Vec3{0.005f, 0, 0});
    Step();
    EXPECT_TRUE(overlay->IsHidden());
    EXPECT_FALSE(LineShown());
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_FALSE(finger->ActiveSelf());
    // A Set while hidden must not set the finger going: it stays put for the next 20 frames.
    overlay->Set(start, end);
    const Vec3 waiting = FingerAt();
    Step(20);
    EXPECT_EQ(FingerAt(), waiting);
    end->transform().SetPosition({1, -6, 0});
    // Two frames, 0.033 s, outlast the 0.02 s rebuild limit, so the end's return is picked up by
    // then.
    Step(2);
    EXPECT_FALSE(overlay->IsHidden());
    EXPECT_TRUE(finger->ActiveSelf());
}

TEST_F(SwipeTutorialTest, HidingTheOverlayStopsTheFingerAndShowingItStartsAFreshPass) {
    overlay->Set(start, end);
    Step(20);
    overlay->gameObject().SetActive(false);
    // By now the finger is 20 / 60 * 4 = 1.33 units up the first leg, so a pass resumed on showing
    // would be seen well away from y = -8.
    const Vec3 stopped = FingerAt();
    Step(20);
    EXPECT_EQ(FingerAt(), stopped);
    const int loops = overlay->FingerLoopsStarted();
    overlay->gameObject().SetActive(true);
    EXPECT_EQ(overlay->FingerLoopsStarted(), loops + 1);
    Step();
    EXPECT_NEAR(FingerAt().y, -8, 0.25f) << "from the start again";
}

// Pins the restart that now starts the pass over inside the running loop instead of
// cancelling it: a restart, or a hide and show in one frame, leaves one finger going at
// the pass's own pace from the start.
TEST_F(SwipeTutorialTest, ARestartMidPassStartsOverAtTheSamePace) {
    constexpr float kFrameTravel = 0.15f;
    for (const bool hideAndShow : {false, true}) {
        SCOPED_TRACE(hideAndShow);
        overlay->Set(start, end);
        Step(20);
        const int loops = overlay->FingerLoopsStarted();
        if (hideAndShow) {
            overlay->gameObject().SetActive(false);
            overlay->gameObject().SetActive(true);
        } else {
            overlay->Set(start, end);
        }
        EXPECT_EQ(overlay->FingerLoopsStarted(), loops + 1);
        EXPECT_NEAR(FingerAt().y, -8, kFrameTravel) << "back at the start at once";
        // 29 frames cover 29 / 60 * 4 = 1.93 units, just short of the corner and inside the
        // tolerance; 59 cover 3.93 of the 4. A second loop moving the finger as well would miss
        // these marks.
        Step(29);
        EXPECT_NEAR(FingerAt().x, -1, kFrameTravel);
        EXPECT_NEAR(FingerAt().y, -6, kFrameTravel) << "at the corner half a pass later";
        Step(30);
        EXPECT_NEAR(FingerAt().x, 1, kFrameTravel) << "at the end after one pass";
    }
}

}  // namespace
}  // namespace Scripts::Tutorial::Testing
