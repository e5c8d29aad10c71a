/*
 * Checks what the game sees of a touch, frame by frame. Events come from a scripted finger or from
 * an EventPointer fed by hand; each Step turns the waiting ones into the state that Pointer
 * reports for that frame. Switching input off, claiming a touch for the UI and aiming through the
 * camera are tested on the same path.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/input/EventPointer.h"
#include "engine/input/Pointer.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

// What the world saw in each frame: "B" began, "E" ended, "D" down at the frame's end.
class PointerTest : public SceneFixture {
  protected:
    // Runs one frame and then reads the pointer, so the letters describe the frame just run. They
    // come in the fixed order B, E, D, and "-" stands for a frame with none.
    std::string Frame() {
        Step();
        std::string seen;
        if (Pointer::Began())
            seen += "B";
        if (Pointer::Ended())
            seen += "E";
        if (Pointer::IsDown())
            seen += "D";
        return seen.empty() ? "-" : seen;
    }
    std::vector<std::string> Frames(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(Frame());
        return out;
    }
};

using ::testing::ElementsAre;

TEST_F(PointerTest, ScriptedTouchBeginsHoldsAndEndsOnItsFrames) {
    Finger().PressAt(2, Vec2{100, 200}).MoveAt(3, Vec2{120, 200}).ReleaseAt(4);
    // The first Step is frame 1, so the press set for frame 2 shows in the second entry. The move
    // in frame 3 adds no letter, hence the separate check of the position, which outlasts the
    // release.
    EXPECT_THAT(Frames(5), ElementsAre("-", "BD", "D", "E", "-"));
    EXPECT_EQ(Pointer::Position(), (Vec2{120, 200}));
}

TEST_F(PointerTest, ATapShorterThanAFrameBeginsAndEndsInTheSameFrame) {
    Finger().PressAt(1, Vec2{5, 5}).ReleaseAt(1);
    EXPECT_THAT(Frames(2), ElementsAre("BE", "-"));
    // Touch ids are counted per touch, and both events of the tap carry the same one.
    Finger().Press(Vec2{6, 6});
    Step();
    EXPECT_EQ(Pointer::CurrentTouchId(), 2u);
}

TEST_F(PointerTest, EventsAreCleanedUpBeforeAnyoneSeesThem) {
    // Replaces the scripted finger as the source of events for this test.
    auto& window = EventPointer::Install();
    window.Push(PointerPhase::Up, {1, 1});  // an up without a down
    window.Push(PointerPhase::Down, {2, 2});
    window.Push(PointerPhase::Down, {3, 3});  // a second down: a move
    window.Push(PointerPhase::Move, {3, 3});  // no movement
    Step();
    // Of the four events pushed, the stray up and the move without movement are dropped, and the
    // second down is turned into a move.
    ASSERT_EQ(Pointer::FrameEvents().size(), 2u);
    EXPECT_EQ(Pointer::FrameEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(Pointer::FrameEvents()[1].phase, PointerPhase::Move);
    EXPECT_TRUE(Pointer::IsDown());

    // A lost finger (focus gone) ends the touch where it was.
    window.Cancel();
    Step();
    ASSERT_EQ(Pointer::FrameEvents().size(), 1u);
    EXPECT_EQ(Pointer::FrameEvents()[0].phase, PointerPhase::Up);
    EXPECT_EQ(Pointer::Position(), (Vec2{3, 3}));
    EXPECT_FALSE(Pointer::IsDown());
}

TEST_F(PointerTest, SwitchingDeliveryOffEndsTheTouchAndDropsEventsUntilOn) {
    Finger().PressAt(1, Vec2{10, 10});
    EXPECT_EQ(Frame(), "BD");
    InputSystem::SetEnabled(false);
    EXPECT_EQ(Frame(), "E") << "nothing may stay held while input is off";
    // Both events arrive while delivery is off. If they were stored, the press would show up as a
    // late touch once input is on again.
    Finger().Release().Press(Vec2{20, 20});
    EXPECT_EQ(Frame(), "-");
    InputSystem::SetEnabled(true);
    EXPECT_EQ(Frame(), "-") << "the events of the switched-off frames are gone";
    Finger().Press(Vec2{30, 30});
    EXPECT_EQ(Frame(), "BD");
}

TEST_F(PointerTest, AUiClaimLastsUntilTheFrameAfterItsTouchEnded) {
    Finger().PressAt(1, Vec2{10, 10}).ReleaseAt(3);
    Step();
    Pointer::ClaimTouch();
    EXPECT_TRUE(Pointer::TouchClaimedByUi());
    Step();
    EXPECT_TRUE(Pointer::TouchClaimedByUi());
    // Frame 3 brings the release. The claim has to hold through it, or the world would take the
    // end of a UI touch for its own.
    Step();
    EXPECT_TRUE(Pointer::Ended());
    EXPECT_TRUE(Pointer::TouchClaimedByUi()) << "the world must not see the claimed touch end";
    Step();
    EXPECT_FALSE(Pointer::TouchClaimedByUi());
    Pointer::ClaimTouch();
    EXPECT_FALSE(Pointer::TouchClaimedByUi()) << "no touch, nothing to claim";
}

TEST_F(PointerTest, TimedActionsAndWorldPointsGoThroughTheMainCamera) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>();
    Finger().PressAtTime(0.05, Vec3{0, 0, 0});
    EXPECT_THAT(Frames(3), ElementsAre("-", "-", "BD"));  // 1/60 s frames: 0.05 s is frame 3
    // The world origin lies straight ahead of the camera and so lands in the middle of the screen,
    // which is 360, 640 for 720 by 1280 pixels.
    EXPECT_FLOAT_EQ(Pointer::Position().x, 360);
    EXPECT_FLOAT_EQ(Pointer::Position().y, 640);
}

}  // namespace
}  // namespace engine::testing
