/*
 * Tests the path from a followed target through a virtual camera to the real one. Moving the
 * target changes the virtual camera's goal, its damped body closes in on it, extensions may then
 * alter the state, and the brain puts the result on the main camera when a frame is stepped.
 * Priorities, target groups and impulses are tested on the same scene. Steps have a fixed length,
 * 1/60 s unless given, so the damping and decay can be checked against exact numbers.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/Screen.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A main camera with a brain, a target, and a virtual camera following the target.
class VirtualCameraTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Build();
    }
    // Kept apart from SetUp so that a test can call it again after Restart. The three pointers
    // must be set anew then, as they refer to the earlier scene's objects.
    void Build() {
        camera = &AddMainCamera();
        camera->gameObject().AddComponent<CameraBrain>();
        target = &Place("Target", {});
        vcam = &Place("Virtual camera", {}).AddComponent<VirtualCamera>();
        vcam->SetFollow(&target->transform());
    }
    // Reads the real camera, so a check sees what the brain has applied and not just what the
    // virtual camera computed.
    Vec3 CameraAt() const { return camera->transform().Position(); }

    Camera* camera = nullptr;
    GameObject* target = nullptr;
    VirtualCamera* vcam = nullptr;
};

// Damping is the time after which 1 % of the gap is left, separately for each axis. Here x has
// none, y takes one second, and z takes so long that it hardly moves.
TEST_F(VirtualCameraTest, TheFollowBodyLagsByItsDampingPerAxisAtAnyFrameRate) {
    vcam->Body().damping = {0, 1, 99999};
    Step();
    ExpectNear(CameraAt(), {0, 0, -10});  // the first update goes straight to the goal

    target->transform().SetPosition({4, -10, 3});
    Step();
    EXPECT_FLOAT_EQ(CameraAt().x, 4) << "no damping: at once";
    // With the step above this makes 60 frames, one second. The gap of 10 on y has then shrunk to
    // 0.1.
    Step(59);
    EXPECT_NEAR(CameraAt().y, -10 + 0.1f, 1e-3f) << "1 % of the gap is left after 1 s";
    EXPECT_NEAR(CameraAt().z, -10, 1e-3f) << "a huge damping holds the axis";

    float at60 = CameraAt().y;
    Restart();
    Build();
    vcam->Body().damping = {0, 1, 99999};
    Step();
    target->transform().SetPosition({4, -10, 3});
    // Thirty steps of 1/30 s cover the same second as the 60 before, so the lag must depend on
    // elapsed time and not on the number of frames.
    Step(30, 1.0 / 30);
    EXPECT_NEAR(CameraAt().y, at60, 2e-3f) << "30 frames a second lag the same";
}

TEST_F(VirtualCameraTest, AnInvalidPreviousStateSnapsAndAForcedPositionLagsOnFromThere) {
    Step();
    target->transform().SetPosition({0, -8, 0});
    // Without a valid previous state there is nothing to lag from, so the next update goes
    // straight to the goal, as the very first one does.
    vcam->SetPreviousStateIsValid(false);
    Step();
    ExpectNear(CameraAt(), {0, -8, -10});

    // The forced position becomes the state the damping starts from. The goal is still y = -8, so
    // one frame later the camera lies strictly between -8 and 2.
    vcam->ForceCameraPosition({0, 2, -10}, Quaternion::Identity());
    ExpectNear(vcam->transform().Position(), {0, 2, -10});
    Step();
    EXPECT_GT(CameraAt().y, -8);
    EXPECT_LT(CameraAt().y, 2);
}

TEST_F(VirtualCameraTest, TheLiveCameraHasTheHighestPriorityThenTheLatestEnabled) {
    VirtualCamera& other = Place("Other", {}).AddComponent<VirtualCamera>();
    // Both have the default priority, so the one enabled last wins. Raising the first to 11
    // outranks that, and disabling it hands the view back.
    EXPECT_EQ(CameraBrain::LiveVirtualCamera(), &other);
    vcam->SetPriority(11);
    EXPECT_EQ(CameraBrain::LiveVirtualCamera(), vcam);
    vcam->SetEnabled(false);
    EXPECT_EQ(CameraBrain::LiveVirtualCamera(), &other);
    // Without a follow target the camera stands where its object is.
    other.transform().SetPosition({7, 7, -5});
    Step();
    ExpectNear(CameraAt(), {7, 7, -5});
}

// A member is a sphere, and the group's box has to hold the sphere and not just its centre.
struct GroupMember {
    Vec3 position;
    float weight, radius;
};

// The extents are half sizes, measured from the box's centre.
struct GroupCase {
    const char* name;
    std::vector<GroupMember> members;
    Vec3 center, extents;
};

// In the first case x runs from 0 - 1 = -1 to 4 + 0.5 = 4.5, which gives centre 1.75 and extent
// 2.75. In the half-weight case the third member moves from 10 to 6.8 and its radius shrinks to 1,
// so x ends at 7.8, with centre 3.4 and extent 4.4. With no members the box is a point at the
// group's own position.
TEST_F(VirtualCameraTest, TheGroupsBoxHoldsItsMembersPulledByTheirWeights) {
    const GroupCase cases[] = {
        {"two full members",
         {{{0, 0, 0}, 1, 1}, {{4, 2, 0}, 1, 0.5f}},
         {1.75f, 0.75f, 0},
         {2.75f, 1.75f, 1}},
        {"a member of weight 0 does not count",
         {{{0, 0, 0}, 1, 1}, {{4, 2, 0}, 1, 0.5f}, {{10, 0, 0}, 0, 2}},
         {1.75f, 0.75f, 0},
         {2.75f, 1.75f, 1}},
        // The weighted centre is (3.6, 0.8); the half member sits halfway there, half grown.
        {"a half member is pulled halfway toward the centre",
         {{{0, 0, 0}, 1, 1}, {{4, 2, 0}, 1, 0.5f}, {{10, 0, 0}, 0.5f, 2}},
         {3.4f, 0.75f, 0},
         {4.4f, 1.75f, 1}},
        {"weights above 1 pull no further",
         {{{0, 0, 0}, 1, 0}, {{4, 0, 0}, 3, 0}},
         {2, 0, 0},
         {2, 0, 0}},
        {"no members", {}, {5, 5, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TargetGroup& group = Place("Group", {5, 5, 0}).AddComponent<TargetGroup>();
        for (const auto& m : c.members)
            group.AddMember(Place("Member", m.position).transform(), m.weight, m.radius);
        EXPECT_EQ(group.IsEmpty(), c.members.empty());
        Bounds box = group.BoundingBox();
        ExpectNear(box.center, c.center);
        ExpectNear(box.extents, c.extents);
    }
}

TEST_F(VirtualCameraTest, GroupMembersAreKeptOnceAndLeaveWhenRemovedOrDestroyed) {
    TargetGroup& group = Place("Group", {}).AddComponent<TargetGroup>();
    GameObject& a = Place("A", {-2, 0, 0});
    GameObject& b = Place("B", {2, 0, 0});
    group.AddMember(a.transform(), 1, 0);
    group.AddMember(b.transform(), 1, 0);
    // Members gives access to the stored entries, so the weight can be changed in place. The
    // changed value shows whether the second AddMember overwrote the entry.
    group.Members()[1].weight = 0.25f;
    group.AddMember(b.transform(), 1, 3);  // already a member: kept as it was
    ASSERT_EQ(group.Members().size(), 2u);
    EXPECT_EQ(group.Members()[group.FindMember(b.transform())].weight, 0.25f);

    // The group is not told to drop B, yet its box must count only A from here on. The reference b
    // must not be used after this.
    World::DestroyImmediate(&b);
    ExpectNear(group.BoundingBox().center, {-2, 0, 0});
    group.RemoveMember(a.transform());
    // FindMember returns an index, and -1 for a transform that is not in the group.
    EXPECT_EQ(group.FindMember(a.transform()), -1);
    EXPECT_TRUE(group.IsEmpty());
}

// Sizes the lens after the body stage so the group fits, and notes every stage.
class Framer : public VirtualCameraExtension {
  public:
    // Must be set before the first step, because the body stage reads it without a check.
    TargetGroup* group = nullptr;
    std::vector<std::string> stages;
    float sizeSeenAfterFinal = 0;

  protected:
    void PostPipelineStage(VirtualCamera&, CameraStage stage, CameraState& state, float) override {
        // Indexed by the stage's numeric value, so the names must stay in the order of the enum.
        const char* names[] = {"Body", "Noise", "Final"};
        stages.push_back(names[static_cast<int>(stage)]);
        if (stage == CameraStage::Body) {
            Vec3 e = group->BoundingBox().extents;
            // The orthographic size is a half-height, so the half-width is divided by the aspect
            // to compare the two. The larger one wins, plus a margin of 1.
            state.lens.orthographicSize = 1 + std::max(e.y, e.x / state.lens.aspect);
        }
        // By this stage the real camera should already have the new lens, so its size is read
        // there and not from the state.
        if (stage == CameraStage::Final)
            sizeSeenAfterFinal = Camera::main()->OrthographicSize();
    }
};

TEST_F(VirtualCameraTest, ExtensionsRunAfterEachStageAndTheirLensReachesTheCamera) {
    Screen::SetSize(720, 1280);
    TargetGroup& group = Place("Group", {}).AddComponent<TargetGroup>();
    group.AddMember(Place("Left edge", {-4, 0, 0}).transform(), 1, 0);
    group.AddMember(Place("Right edge", {4, 0, 0}).transform(), 1, 0);
    Framer& framer = vcam->gameObject().AddComponent<Framer>();
    framer.group = &group;
    Step();
    EXPECT_THAT(framer.stages, ::testing::ElementsAre("Body", "Noise", "Final"));
    // The group is 4 wide to each side and has no height, so the width decides: 1 + 4 / 0.5625 is
    // about 8.11.
    float expected = 1 + 4 / (720.0f / 1280.0f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), expected);
    EXPECT_FLOAT_EQ(framer.sizeSeenAfterFinal, expected) << "final extensions see the camera";
    EXPECT_FLOAT_EQ(vcam->Lens().orthographicSize, 5) << "the lens setting itself is kept";

    // A disabled extension is no longer called, so the list keeps its three entries and the camera
    // returns to the lens's own size of 5.
    framer.SetEnabled(false);
    Step();
    EXPECT_EQ(framer.stages.size(), 3u);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);
}

// The shake must stay under 0.5 * (1 - t / 0.5)^2, the impulse's strength fading over its half
// second. At frame 15, t is 0.25 and the limit 0.125; at frame 30 it is zero.
TEST_F(VirtualCameraTest, AnImpulseShakesTheCameraAndDecaysToNothing) {
    vcam->gameObject().AddComponent<ImpulseListener>();
    ImpulseSource& source = Place("Shaker", {}).AddComponent<ImpulseSource>();
    source.Shape().duration = 0.5f;
    source.Shape().frequency = 4;
    Step();
    source.GenerateImpulse({0.5f, 0, 0});
    float largest = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        Step();
        float shake = camera->transform().Position().x;
        float t = static_cast<float>(frame) / 60;
        float envelope = 0.5f * (1 - t / 0.5f) * (1 - t / 0.5f);
        EXPECT_LE(std::fabs(shake), envelope + 1e-4f) << "frame " << frame;
        // The raw position is the body's own result. If the shake entered it, the damping would
        // carry it on into later frames.
        EXPECT_FLOAT_EQ(vcam->State().rawPosition.x, 0) << "the follow body never feels it";
        largest = std::max(largest, std::fabs(shake));
    }
    // A camera that never moved would pass every limit in the loop, so a real shake is required as
    // well.
    EXPECT_GT(largest, 0.2f);
    // One step past the duration the offset must be exactly zero and the impulse gone from the
    // running list.
    Step();
    EXPECT_EQ(camera->transform().Position().x, 0);
    EXPECT_EQ(CameraImpulses::RunningCount(), 0);
}

TEST_F(VirtualCameraTest, ABrainOnRealTimeMovesTheCameraWhileTheGameIsStopped) {
    vcam->Body().damping = {1, 1, 1};
    Step();
    target->transform().SetPosition({0, -10, 0});
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_FLOAT_EQ(CameraAt().y, 0) << "scaled time stands still";
    camera->GetComponent<CameraBrain>()->SetIgnoreTimeScale(true);
    // Ten frames are 1/6 s of real time. With a damping of 1 s about 46 % of the gap is left,
    // which puts the camera near -5.4, well past the -1 asked for.
    Step(10);
    EXPECT_LT(CameraAt().y, -1);
}

// Half a second leaves a tenth of the gap, so y is -9. If each brain advanced the virtual camera,
// a whole second would seem to pass and y would be about -9.9.
TEST_F(VirtualCameraTest, TwoBrainsShowTheSameUpdateWithoutRunningItTwice) {
    Camera& second = Place("Second camera", {}).AddComponent<Camera>();
    second.gameObject().AddComponent<CameraBrain>();
    vcam->Body().damping = {1, 1, 1};
    Step();
    target->transform().SetPosition({0, -10, 0});
    Step(30);
    // Half the damping time leaves a tenth of the gap, as with one brain.
    EXPECT_NEAR(CameraAt().y, -9, 1e-3f);
    EXPECT_EQ(second.transform().Position(), CameraAt());
}

TEST_F(VirtualCameraTest, ABadImpulseIsRefusedByName) {
    LogCapture log;
    ImpulseSource& source = Place("Shaker", {}).AddComponent<ImpulseSource>();
    // The two calls fail for different reasons, a force that is not a number and a duration of
    // zero. Each must give its own warning and start nothing.
    source.GenerateImpulse({std::nanf(""), 0, 0});
    source.Shape().duration = 0;
    source.GenerateImpulse({1, 0, 0});
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "ImpulseSource on \"Shaker\""));
    EXPECT_EQ(CameraImpulses::RunningCount(), 0);
}

// An impulse of infinite duration never ended, though every impulse is to decay; an
// infinite frequency shook the camera by NaN.
TEST_F(VirtualCameraTest, AnImpulseThatWouldNeverEndIsRefused) {
    LogCapture log;
    ImpulseSource& source = Place("Shaker", {}).AddComponent<ImpulseSource>();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    source.Shape().duration = kInf;
    source.GenerateImpulse({1, 0, 0});
    // The shape holds duration first and then frequency, so this one ends in time but has an
    // endless frequency.
    source.Shape() = {0.2f, kInf};
    source.GenerateImpulse({1, 0, 0});
    // Adding an impulse directly passes by ImpulseSource, so the shape has to be checked here too.
    // Two refusals by each way make the four warnings.
    CameraImpulses::Add({1, 0, 0}, {kInf, 15});
    CameraImpulses::Add({1, 0, 0}, {std::nanf(""), 15});
    EXPECT_EQ(log.Count(LogType::Warning), 4u);
    EXPECT_EQ(CameraImpulses::RunningCount(), 0);
    CameraImpulses::Add({1, 0, 0}, {0.2f, 15});
    EXPECT_EQ(CameraImpulses::RunningCount(), 1);
    // Twenty frames are a third of a second, longer than the impulse's 0.2 s.
    Step(20);
    EXPECT_EQ(CameraImpulses::RunningCount(), 0) << "a sound one still ends";
}

}  // namespace
}  // namespace engine::testing
