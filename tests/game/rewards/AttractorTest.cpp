/*
 * Checks that particles are drawn to a UI element's place in the world and that their deaths are
 * reported as one number per frame. The fixture aims an attractor at a pivot and collects its
 * OnDead reports in a list. The tests emit particles into its system, step frames, then compare
 * positions and reports.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace Scripts::Player::Testing {
namespace {

using ::testing::ElementsAre;

class AttractorTest : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        target_ = &Pivot("StarPivot");
        attractor_ = &Attractor("StarEffect", target_);
        attractor_->OnDead().Subscribe([this](int n) { reports_.push_back(n); }).AddTo(*attractor_);
    }
    engine::ParticleSystem& System() { return *attractor_->_ps.Get(); }
    engine::Vec3 Target() {
        engine::Vec2 screen = target_->ScreenPoint();
        engine::Camera* camera = engine::Camera::main();
        // A screen point has no distance, so it is taken from the particle system: its z distance
        // to the camera, less 1. With the system at 0 and a camera at -10, the depth is 9.
        float depth = System().transform().Position().z - camera->transform().Position().z - 1;
        return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
    }

    engine::RectTransform* target_ = nullptr;
    UI::ParticleUIAttractor* attractor_ = nullptr;
    std::vector<int> reports_;
};

TEST_F(AttractorTest, ParticlesEndTheirFlightOnTheCounterAndAreReportedOnceAFrame) {
    System().Settings().startLifetime = 0.5f;
    engine::EmitParams at;
    at.position = engine::Vec3{-2, -3, 0};
    System().Emit(at, 3);
    Step();
    EXPECT_EQ(attractor_->ActiveParticleCount(), 3);
    EXPECT_THAT(reports_, ElementsAre());

    // The last frame of their life: each sits on the target (within a hair).
    float remaining = 1;
    // The limit is a little over one 1/60 s frame, so the loop stops while the particles are still
    // alive and can be read.
    while (remaining > 0.02f) {
        Step();
        remaining = System().LiveParticles()[0].remainingLifetime;
    }
    const engine::Vec3 target = Target();
    for (const engine::Particle& p : System().LiveParticles()) {
        EXPECT_NEAR(p.position.x, target.x, 0.05f);
        EXPECT_NEAR(p.position.y, target.y, 0.05f);
    }
    Step(3);
    EXPECT_THAT(reports_, ElementsAre(3)) << "three vanish in one frame: one report of 3";
    EXPECT_EQ(attractor_->ActiveParticleCount(), 0);
}

TEST_F(AttractorTest, StaggeredDeathsAreReportedAsTheyHappen) {
    System().Settings().startLifetime = 0.1f;
    System().Emit(2);
    // A life of 0.1 s is six frames, so emitting three frames apart gives two separate deaths.
    Step(3);
    System().Emit(1);
    Step(20);
    EXPECT_THAT(reports_, ElementsAre(2, 1));
}

TEST_F(AttractorTest, WithoutTargetOrCameraParticlesFlyFreeButStillCount) {
    attractor_->SetUITarget(nullptr);
    System().Settings().startLifetime = 0.1f;
    // Without speed of its own, a particle that moves could only have been pulled.
    System().Settings().startSpeed = 0;
    engine::EmitParams at;
    at.position = engine::Vec3{4, 4, 0};
    System().Emit(at, 1);
    Step(2);
    EXPECT_FLOAT_EQ(System().LiveParticles()[0].position.x, 4.0f);
    Step(10);
    EXPECT_THAT(reports_, ElementsAre(1));
}

}  // namespace
}  // namespace Scripts::Player::Testing
