/*
 * Sends shakes through the manager and compares the camera's position, frame by frame, with where
 * it rested before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraImpulse.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace Scripts::CameraSystems::testing {
namespace {

class CameraShakeTest : public CameraRigFixture {
  protected:
    void SetUp() override {
        CameraRigFixture::SetUp();
        // Impulses live in process-wide state, so one left by an earlier test would move the rest
        // position or raise the running count.
        engine::CameraImpulses::Reset();
        manager().Init(3, 3, -40, nullptr, nullptr);
        Step();
    }
};

TEST_F(CameraShakeTest, AShakeSwingsTheCameraAlongTheImpactAndSettlesBackExactly) {
    const engine::Vec3 rest = camera().transform().Position();
    manager().CameraShake({0.5f, 0, 0});
    float widest = 0;
    for (int frame = 0; frame < 12; ++frame) {
        Step();
        const engine::Vec3 now = camera().transform().Position();
        // The swing may go to either side of rest, so the largest distance over 12 frames, 0.2 s,
        // is kept and not the last one.
        widest = std::max(widest, std::fabs(now.x - rest.x));
        EXPECT_NEAR(now.y, rest.y, 1e-5f);  // only along the impact
    }
    // The swing must be visible, yet no wider than the 0.5 of the impact.
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, 0.5f);
    // The shake is a correction on top: the virtual camera's own place never moves.
    EXPECT_FLOAT_EQ(vCam().transform().Position().x, rest.x);
    StepSeconds(1);
    ExpectNear(camera().transform().Position(), rest, 1e-6f);
}

TEST_F(CameraShakeTest, WithoutAnImpulseSourceAShakeDoesNothing) {
    manager().impulseSource = nullptr;
    manager().CameraShake({0.5f, 0, 0});
    EXPECT_EQ(engine::CameraImpulses::RunningCount(), 0);
}

}  // namespace
}  // namespace Scripts::CameraSystems::testing
