// The touch loop, the swiper's pick-up and release, bad pointer input, and the holders
// the field keeps its objects under.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/camera/CameraManager.h"
#include "game/kit/SceneDirectlyManager.h"
#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

using ::testing::ElementsAre;

// Writes down every touch event the input manager publishes together with its frame, so the tests
// below can compare both the order and the exact timing. The tests call TouchEnter and TouchExit
// between steps, and the next frame of the loop picks them up.
class TouchLoopTest : public FieldFixture {
  protected:
    void SetUp() override {
        FieldFixture::SetUp();
        // The manager is added after the fixture's own set-up and before the first step, so the
        // subscriptions are in place when the loop starts. They are tied to the manager's
        // lifetime.
        auto& input = VelmoraKit::Common::AddManager<InputManager>();
        input.OnTouchEnter().Subscribe([this](const engine::Unit&) { Note("began"); }).AddTo(input);
        input.OnTouchStay().Subscribe([this](const engine::Unit&) { Note("held"); }).AddTo(input);
        input.OnTouchExit().Subscribe([this](const engine::Unit&) { Note("ended"); }).AddTo(input);
    }
    void Note(const char* what) {
        // An entry reads like "2 began": the frame number, a space, then the event.
        journal_.push_back(std::to_string(engine::Time::FrameCount()) + " " + what);
    }
    std::vector<std::string> journal_;
};

// A down made after frame 1 gives both "began" and "held" in frame 2. The up made after frame 3
// gives "ended" in frame 4 with no "held" beside it, and frame 5 publishes nothing.
TEST_F(TouchLoopTest, ATouchBeginsAndIsHeldInOneFrameAndEndsTheFrameAfterItsUp) {
    Step();  // frame 1: the loop waits
    InputManager::Instance()->TouchEnter();
    Step(2);  // frames 2, 3
    InputManager::Instance()->TouchExit();
    Step(2);  // frames 4, 5
    EXPECT_THAT(journal_, ElementsAre("2 began", "2 held", "3 held", "4 ended"));
}

// The first down still begins a touch in frame 2, but its up is lost, so the touch stays open
// through frame 3. The second down merely continues it in frame 4, and the second up finally ends
// it in frame 5.
TEST_F(TouchLoopTest, AnUpInTheSameFrameAsItsDownIsDroppedWithIt) {
    Step();
    InputManager& input = *InputManager::Instance();
    input.TouchEnter();
    input.TouchExit();
    Step(2);
    input.TouchEnter();  // the later touch: its beginning is not published
    Step();
    input.TouchExit();
    Step(2);
    EXPECT_THAT(journal_, ElementsAre("2 began", "2 held", "3 held", "4 held", "5 ended"));
}

TEST_F(TouchLoopTest, DoublePressesAndLoneReleasesPublishNothingExtra) {
    Step();
    InputManager& input = *InputManager::Instance();
    // No touch is open, so frame 2 stays silent, and the stray up must not cancel the down that
    // follows it.
    input.TouchExit();  // an up without a down
    Step();
    input.TouchEnter();
    Step();
    // The touch from frame 3 is still open, so frame 4 reports it as held and does not begin it
    // again.
    input.TouchEnter();  // a second down without an up
    Step();
    input.TouchExit();
    Step(2);
    EXPECT_THAT(journal_, ElementsAre("3 began", "3 held", "4 held", "5 ended"));
}

TEST_F(TouchLoopTest, PausingTheApplicationEndsTheTouch) {
    Step();
    InputManager::Instance()->TouchEnter();
    Step();
    // No TouchExit is called here: the pause alone has to end the touch, and like an ordinary up
    // it is published in the next frame.
    engine::World::RunApplicationPause(true);
    Step(2);
    EXPECT_THAT(journal_, ElementsAre("2 began", "2 held", "3 ended"));
}

// --- the swiper on a field ---

using SwiperTest = FieldFixture;

TEST_F(SwiperTest, ATouchPicksTheBlockUnderTheFingerAndReleasesItOnLift) {
    BlockManager& field =
        BuildField({"8 9 10", "11 12 13", "14 15 16"}, {.withBall = true, .withSwiper = true});
    auto& camera = *CameraSystems::CameraManager::Instance();
    // The point rounds to cell (1, -10), so a touch need not hit a block's centre.
    Touch({1.2f, -9.8f, 0});
    PuzzleBlock& held = At(1, -10);
    EXPECT_TRUE(held.IsPickup);
    EXPECT_TRUE(field.IsDrag());
    // Ball and camera both stop while a block is held, and both must be running again after the
    // lift.
    EXPECT_FALSE(ball_->active);
    EXPECT_FALSE(camera.IsActive());
    // The pick-up scale and the model's offset in z are checked after ten frames, which give them
    // time to settle; the scale gets the same time to return to 1 after the lift.
    Step(10);
    EXPECT_FLOAT_EQ(held.pivot->transform().LocalScale().x, PuzzleBlock::kPickupScale);
    EXPECT_FLOAT_EQ(held.pickupOffset->transform().LocalPosition().z, -0.1f);
    Lift();
    EXPECT_FALSE(held.IsPickup);
    EXPECT_FALSE(field.IsDrag());
    EXPECT_TRUE(ball_->active);
    EXPECT_TRUE(camera.IsActive());
    Step(10);
    EXPECT_FLOAT_EQ(held.pivot->transform().LocalScale().x, 1);
}

TEST_F(SwiperTest, ATouchOnNothingPicksNothing) {
    BlockManager& field = BuildField({". . .", ". 8 .", ". . ."}, {.withSwiper = true});
    Touch({-1, -10, 0});  // an empty cell
    EXPECT_FALSE(field.IsDrag());
    // A block is picked up by the press alone. Sliding a finger that went down on an empty cell
    // onto the 8 must not start a drag.
    DragTo({0, -10, 0});
    EXPECT_FALSE(Block::PuzzleBlockSwiper::Instance()->IsDragging());
    Lift();
    // A Vec2 is a point on the screen, while the Vec3 positions used elsewhere are in the world.
    Finger().Press(engine::Vec2{-4000, -4000});  // far outside the window
    Step();
    EXPECT_FALSE(field.IsDrag());
    Lift();
}

TEST_F(SwiperTest, APointerThatLeavesTheWindowEndsTheDragAtTheFirstBlockedStep) {
    BlockManager& field = BuildField({"8 9 10", "11 12 13", "14 15 16"}, {.withSwiper = true});
    PuzzleBlock& held = At(0, -10);
    Touch({0, -10, 0});
    ASSERT_TRUE(field.IsDrag());
    // The far-off point asks for many steps to the left. The first one, from column 0 to -1,
    // succeeds; the second finds no cell, and that refusal ends the drag although the finger is
    // still down.
    Finger().Move(engine::Vec2{-4000, 5});
    Step();
    EXPECT_FALSE(field.IsDrag());
    EXPECT_FALSE(held.IsPickup);
    // It walked left as far as the field goes, then stopped at the edge.
    EXPECT_EQ(&At(-1, -10), &held);
    Lift();
}

TEST_F(SwiperTest, FocusLossNeverLeavesABlockPickedUp) {
    BlockManager& field = BuildField({"8 9 10", "11 12 13", "14 15 16"}, {.withSwiper = true});
    Touch({0, -10, 0});
    ASSERT_TRUE(At(0, -10).IsPickup);
    // The finger is never lifted here, so the pause has to carry the release through to the block
    // and the field within one step.
    engine::World::RunApplicationPause(true);
    Step();
    EXPECT_FALSE(At(0, -10).IsPickup);
    EXPECT_FALSE(field.IsDrag());
}

// --- holders ---

using HolderTest = FieldFixture;

TEST_F(HolderTest, ObjectsGoUnderNamedHoldersAndBackToTheirFirstParents) {
    auto& holders = *SceneDirectlyManager::Instance();
    engine::GameObject& home = Place("Home", {1, 2, 0});
    engine::GameObject& item = Place("Item", {5, 5, 0}, &home.transform());
    engine::GameObject& loose = Place("Loose", {0, 0, 0});
    // The first move records "Home" as the item's parent, and the second must not overwrite that
    // with the "Blocks" holder. The loose object has no parent to record.
    holders.SetParent("Blocks", item.transform());
    holders.SetParent("Coins", item.transform());  // its first parent stays "Home"
    holders.SetParent("Blocks", loose.transform());
    ASSERT_NE(holders.Holder("Blocks"), nullptr);
    EXPECT_EQ(item.transform().Parent(), &holders.Holder("Coins")->transform());
    EXPECT_EQ(loose.transform().Parent(), &holders.Holder("Blocks")->transform());
    // Changing the parent keeps the world position, although "Home" itself stands at (1, 2, 0).
    EXPECT_EQ(item.transform().Position(), (engine::Vec3{5, 5, 0}));

    holders.ResetsParent(home.transform());
    EXPECT_EQ(item.transform().Parent(), &home.transform());
    holders.SetParent("Coins", item.transform());
    // The item is under "Coins" at this moment, so it outlives "Home" and can still be asked to go
    // back.
    engine::World::DestroyImmediate(&home);  // its first parent is gone: the root
    holders.AllResetsParent();
    // A null parent is the scene's root: the item falls back to it, and the loose object simply
    // returns to where it began.
    EXPECT_EQ(item.transform().Parent(), nullptr);
    EXPECT_EQ(loose.transform().Parent(), nullptr);
}

// ResetsParent put the object passed back under its own first parent instead of bringing
// back what was recorded under it, so a released block's model stayed in "BlockModels";
// the holders were made at the scene's root instead of under the manager.
TEST_F(HolderTest, ResettingAParentBringsBackEveryObjectRecordedUnderIt) {
    auto& holders = *SceneDirectlyManager::Instance();
    engine::GameObject& block = Place("Block", {0, 0, 0});
    engine::GameObject& model = Place("Model", {0, 0, 0}, &block.transform());
    engine::GameObject& flag = Place("Flag", {0, 1, 0}, &block.transform());
    engine::GameObject& other = Place("Other", {4, 0, 0});
    engine::GameObject& stranger = Place("Stranger", {4, 1, 0}, &other.transform());
    holders.SetParent("Blocks", block.transform());
    holders.SetParent("BlockModels", model.transform());
    holders.SetParent("GoalFlag", flag.transform());
    // The stranger shares a holder with the block's model but was recorded under "Other".
    // Resetting the block therefore has to choose by recorded parent, not by holder.
    holders.SetParent("BlockModels", stranger.transform());
    EXPECT_EQ(holders.Holder("Blocks")->transform().Parent(), &holders.transform());
    EXPECT_EQ(holders.Holder("BlockModels")->transform().Parent(), &holders.transform());

    holders.ResetsParent(block.transform());
    EXPECT_EQ(model.transform().Parent(), &block.transform());
    EXPECT_EQ(flag.transform().Parent(), &block.transform());
    EXPECT_EQ(stranger.transform().Parent(), &holders.Holder("BlockModels")->transform())
        << "recorded under another parent";
    EXPECT_EQ(block.transform().Parent(), &holders.Holder("Blocks")->transform())
        << "the parent itself stays where it is";
    EXPECT_EQ(flag.transform().Position(), (engine::Vec3{0, 1, 0}));
}

TEST_F(HolderTest, SpawnedBlocksAndModelsLiveInTheirHolders) {
    BuildField({". 8 .", ". . .", ". . ."});
    auto& holders = *SceneDirectlyManager::Instance();
    EXPECT_EQ(At(0, -9).transform().Parent(), &holders.Holder("Blocks")->transform());
    // A block and its pivot live under different holders, so the model is not a child of its block
    // while spawned. Moving or destroying the block's object alone does not take the model along.
    EXPECT_EQ(At(0, -9).pivot->transform().Parent(), &holders.Holder("BlockModels")->transform());
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
