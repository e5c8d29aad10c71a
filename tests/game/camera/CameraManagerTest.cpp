/*
 * Drives one CameraManager through its three jobs: fitting the rig to a field, moving the follow
 * target, and fading members of the target group in and out. Init takes the column counts left and
 * right of column zero and the lowest y the target may reach. SetOffset then eases the pivot and
 * the damping over several frames, and that damping decides whether SetPosition places the target
 * at once or lets it glide. Tests therefore step past the ease before they depend on new damping.
 * The fixture builds a new rig for each test, so nothing set on the manager carries over.
 */
#include "game/camera/CameraManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace Scripts::CameraSystems::testing {
namespace {

using Scripts::Player::CameraUpdateMode;

class CameraManagerTest : public CameraRigFixture {};

// --- level setup ---

TEST_F(CameraManagerTest, InitFitsTheRigToTheFieldsWidthAndCentreLine) {
    struct Case {
        int widthL, widthR;
        float centre, edge, width;
    };
    // With L and R columns the centre is (R - L) / 2, the edge (L + R + 2) / 2 and the width L + R
    // + 1. For 3 and 4 that gives 0.5, 4.5 and 8. The edges are mirrored about zero, not about the
    // centre, so they stay at -4.5 and 4.5 although the centre has moved to 0.5.
    for (const Case& c :
         {Case{3, 3, 0.0f, 4.0f, 7}, Case{3, 4, 0.5f, 4.5f, 8}, Case{0, 0, 0.0f, 1.0f, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.widthL << ", " << c.widthR);
        manager().Init(c.widthL, c.widthR, -40, nullptr, nullptr);
        EXPECT_FLOAT_EQ(manager().CenterPositionX(), c.centre);
        EXPECT_FLOAT_EQ(manager().BottomPoint(), -40);
        EXPECT_FLOAT_EQ(manager().baseTargetLeft->transform().Position().x, -c.edge);
        EXPECT_FLOAT_EQ(manager().baseTargetRight->transform().Position().x, c.edge);
        ExpectNear(manager().wallLeft->transform().LocalPosition(), {-c.edge, 0, 10.5f});
        ExpectNear(manager().wallRight->transform().LocalPosition(), {c.edge, 0, 10.5f});
        EXPECT_FLOAT_EQ(manager().bg->transform().LocalScale().x, c.width);
        EXPECT_FLOAT_EQ(manager().safeBar->transform().LocalScale().x, c.width);
        EXPECT_FLOAT_EQ(target().Position().x, c.centre);
        EXPECT_FLOAT_EQ(manager().TargetPosition().x, c.centre);
    }
}

TEST_F(CameraManagerTest, InitPutsTheCameraOnTheCentreLineAtOnceWithoutDamping) {
    // Damping on every axis makes a camera that merely follows arrive late, so a jump can be told
    // from a glide.
    vCam().Body().damping = {1, 1, 1};
    Step(5);
    manager().Init(3, 4, -40, nullptr, nullptr);
    // Read before any frame is stepped: Init itself has to move the camera, not the next update.
    EXPECT_FLOAT_EQ(camera().transform().Position().x, 0.5f);
    Step();
    // Lag along x would leave the camera short of 0.5 after one frame.
    EXPECT_FLOAT_EQ(camera().transform().Position().x, 0.5f);
    EXPECT_FLOAT_EQ(vCam().transform().Position().x, 0.5f);
}

TEST_F(CameraManagerTest, InitGivesTheMaterialsToTheBackgroundAndToWallsWithRenderers) {
    auto bgMaterial = std::make_shared<engine::Material>("bg");
    auto wallMaterial = std::make_shared<engine::Material>("wall");
    // The right wall stays but loses its renderer, so Init has to place it without having anywhere
    // to put the material.
    engine::World::Destroy(manager().wallRight->GetComponent<engine::Renderer>());
    Step();
    manager().wallLeft = nullptr;  // a missing wall is skipped
    manager().Init(3, 3, -40, bgMaterial, wallMaterial);
    EXPECT_EQ(manager().bg->GetComponent<engine::Renderer>()->SharedMaterial(), bgMaterial);
    EXPECT_EQ(manager().wallRight->GetComponent<engine::Renderer>(), nullptr);
    EXPECT_FLOAT_EQ(manager().wallRight->transform().LocalPosition().x, 4);
}

// --- the follow target ---

class CameraFollowTest : public CameraManagerTest {
  protected:
    void SetUp() override {
        CameraManagerTest::SetUp();
        // The uneven field puts the centre at 0.5, so a target x taken from zero or from the
        // followed point would show up.
        manager().Init(3, 4, -40, nullptr, nullptr);
        FollowEveryFrame();
    }
    // Damping 0: the target is placed at once.
    void FollowEveryFrame() {
        const CameraFraming framing = CameraManager::FramingFor(CameraUpdateMode::Always);
        manager().SetOffset(framing.offset, framing.damping);
        // Half a second outlasts the ease that SetOffset starts, so the pivot and the zero damping
        // are in place before a test begins.
        StepSeconds(0.5);
    }
};

TEST_F(CameraFollowTest, TheTargetOnlyEverMovesDownAndNeverBelowTheBottom) {
    manager().SetPosition({7, -5.5f, 0});
    ExpectNear(target().Position(), {0.5f, -5.5f, 0});  // the point's x is not used
    // The target is already at -5.5, so a higher point is dropped and the camera does not climb
    // back.
    manager().SetPosition({0, -3, 0});
    ExpectNear(target().Position(), {0.5f, -5.5f, 0});
    manager().SetPosition({0, -5.5f, 0});  // level with the target is still taken
    ExpectNear(manager().TargetPosition(), {0.5f, -5.5f, 0});
    // -100 is clamped to the -40 that Init was given as the bottom.
    manager().SetPosition({0, -100, 0});
    ExpectNear(target().Position(), {0.5f, -40, 0});
    // Comparisons with NaN are false, so a guard written the wrong way round would let it into the
    // position. The target has to stay at -40.
    manager().SetPosition({0, std::numeric_limits<float>::quiet_NaN(), 0});
    ExpectNear(target().Position(), {0.5f, -40, 0});
}

TEST_F(CameraFollowTest, AFrozenCameraNeitherMovesNorStoresADestination) {
    manager().SetActive(false);
    EXPECT_FLOAT_EQ(vCam().Body().damping.y, CameraManager::kFrozenDamping);
    manager().SetPosition({0, -10, 0});
    Step(10);
    EXPECT_FLOAT_EQ(target().Position().y, 0);
    EXPECT_FLOAT_EQ(manager().TargetPosition().y, 0);

    // Releasing brings back the damping of 0 from the last SetOffset. The point sent while frozen
    // is not replayed, so it has to be sent again.
    manager().SetActive(true);
    EXPECT_FLOAT_EQ(vCam().Body().damping.y, 0);
    manager().SetPosition({0, -10, 0});
    EXPECT_FLOAT_EQ(target().Position().y, -10);
}

TEST_F(CameraFollowTest, FreezingDoesNotStopAMoveUnderWay) {
    const CameraFraming framing = CameraManager::FramingFor(CameraUpdateMode::Collision);
    manager().SetOffset(framing.offset, framing.damping);
    StepSeconds(0.5);
    // Collision damping makes this a glide of half a second, and the freeze comes before its first
    // frame. The full second stepped afterwards covers the whole glide.
    manager().SetPosition({0, -10, 0});
    manager().SetActive(false);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(target().Position().y, -10);
}

TEST_F(CameraFollowTest, TheCameraFollowsTheFrameOfTheTargetVertically) {
    manager().SetPosition({0, -12, 0});
    Step();
    // Following every frame the camera looks 3 units above the target at once.
    EXPECT_NEAR(camera().transform().Position().y, -9, 1e-4f);
    EXPECT_NEAR(camera().transform().Position().x, 0.5f, 1e-4f);
}

// --- framing offset and damping by camera mode ---

TEST_F(CameraManagerTest, EachCameraModeHasItsFramingAndDamping) {
    struct Case {
        CameraUpdateMode mode;
        engine::Vec2 offset;
        float damping;
    };
    for (const Case& c : {Case{CameraUpdateMode::Always, {0, 3}, 0},
                          Case{CameraUpdateMode::Collision, {0, -1.5f}, 0.5f},
                          Case{CameraUpdateMode::Disable, {0, -1.5f}, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const CameraFraming framing = CameraManager::FramingFor(c.mode);
        EXPECT_FLOAT_EQ(framing.offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(framing.offset.y, c.offset.y);
        EXPECT_FLOAT_EQ(framing.damping, c.damping);
    }
}

TEST_F(CameraManagerTest, AnOffsetChangeEasesThePivotAndTheDampingOverAThirdOfASecond) {
    manager().SetOffset({0, -1.5f}, 0.5f);
    Step(9);  // 0.15 s: on the way
    const float midway = pivot().LocalPosition().y;
    // Nine frames in, the pivot and the damping must both lie strictly between their ends, so a
    // jump fails as surely as an ease that has not begun.
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -1.5f);
    EXPECT_GT(vCam().Body().damping.y, 0.5f);
    EXPECT_LT(vCam().Body().damping.y, 1);
    // Nineteen frames in all, about 0.32 s, by which time both values must have landed.
    Step(10);
    ExpectNear(pivot().LocalPosition(), {0, -1.5f, 0});
    EXPECT_FLOAT_EQ(vCam().Body().damping.y, 0.5f);
    EXPECT_FLOAT_EQ(manager().BeginDamping(), 0.5f);

    // A new change starts from where the last one left off.
    manager().SetOffset({0, 3}, 0);
    StepSeconds(0.4);
    ExpectNear(pivot().LocalPosition(), {0, 3, 0});
    EXPECT_FLOAT_EQ(vCam().Body().damping.y, 0);
}

TEST_F(CameraManagerTest, WithDampingTheTargetGlidesOverThatManySeconds) {
    manager().Init(3, 3, -40, nullptr, nullptr);
    manager().SetOffset({0, -1.5f}, 0.5f);
    StepSeconds(0.5);
    manager().SetPosition({0, -6, 0});
    // Three frames are 0.05 s of a 0.5 s glide, so the target must have left 0 without reaching
    // -6. The next 30 frames carry it past the end.
    Step(3);
    EXPECT_LT(target().Position().y, 0);
    EXPECT_GT(target().Position().y, -6);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(target().Position().y, -6);
}

TEST_F(CameraManagerTest, ReleasingAfterAnOffsetChangeRestoresTheNewDamping) {
    manager().SetOffset({0, -1.5f}, 0.5f);
    StepSeconds(0.5);
    // Freezing overwrites the lens body's damping, so the release needs a remembered value, and
    // that has to be the 0.5 of the latest offset change.
    manager().SetActive(false);
    manager().SetActive(true);
    EXPECT_FLOAT_EQ(vCam().Body().damping.y, 0.5f);
}

// --- group members ---

TEST_F(CameraManagerTest, TargetsFadeInAndOutAndLeaveTheGroupWhenFadedOut) {
    engine::GameObject& ceiling = Place("Ceiling", {0, 6, 0});
    // A fade time of 0 gives the full weight at once, with no frame stepped.
    manager().AddTarget(ceiling.transform(), 0, 1, 0.1f);
    EXPECT_FLOAT_EQ(Weight(ceiling.transform()), 1);

    manager().RemoveTarget(ceiling.transform(), 1);
    StepSeconds(0.5);
    EXPECT_NEAR(Weight(ceiling.transform()), 0.5f, 0.02f);
    // 1.1 s after the removal the one-second fade is over, and the member is gone from the group,
    // not merely at weight 0.
    StepSeconds(0.6);
    EXPECT_EQ(group().FindMember(ceiling.transform()), -1);
}

TEST_F(CameraManagerTest, AddingAMemberThatIsFadingOutKeepsItAndFadesItBackIn) {
    engine::GameObject& focus = Place("Focus", {0, 9, 0});
    manager().AddTarget(focus.transform(), 0, 1, 1);
    manager().RemoveTarget(focus.transform(), 1);
    StepSeconds(0.5);
    // Added back halfway through its fade-out. Were the old fade still running, it would remove
    // the member within the second stepped next.
    manager().AddTarget(focus.transform(), 0.5f, 1, 1);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Weight(focus.transform()), 1);
    // The two field edges plus this one; a duplicate entry would make four.
    EXPECT_EQ(group().Members().size(), 3u);
}

TEST_F(CameraManagerTest, ADestroyedMemberEndsItsFadeQuietly) {
    engine::GameObject& focus = Place("Focus", {0, 9, 0});
    manager().AddTarget(focus.transform(), 1, 1, 1);
    // Five frames leave the one-second fade unfinished, so the member is destroyed while its
    // weight is still being changed. The 1.5 s that follow run past the planned end of that fade.
    Step(5);
    engine::World::Destroy(&focus);
    StepSeconds(1.5);
    EXPECT_FALSE(group().IsEmpty());  // the field's edges are still members
}

}  // namespace
}  // namespace Scripts::CameraSystems::testing
