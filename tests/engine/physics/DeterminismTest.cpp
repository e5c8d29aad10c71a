/*
 * Runs one scripted physics scene twice in the same process and demands identical final ball
 * positions, down to the bits. RunScene builds walls, ledges, a mesh disc and five balls; each
 * ball's Bouncer reacts to contacts, while one Director disturbs the scene at set steps. The
 * Director holds raw pointers to the balls and the ledge, so they must be filled in before the
 * first step. State left over from the first run would show up as a difference in the second.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

// Kicks its ball up and sideways after every contact, as the game's ball does.
class Bouncer : public Component {
  protected:
    void OnCollisionEnter(const Collision&) override { hit_ = true; }
    // The contact callback only sets a flag, and the kick happens here in the fixed update. A
    // frozen ball returns early and keeps its flag, so a contact noted by then still kicks it
    // after release.
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        if (body->IsKinematic())
            return;
        Vec3 v = body->Velocity();
        if (hit_) {
            v.y = 5;
            v.x = v.x > 0 ? 1.5f : -1.5f;
        }
        // Sideways speed decays by half its value per second, and a fresh kick is already damped
        // in its own step.
        v.x *= 1 - Time::DeltaTime() * 0.5f;
        body->SetVelocity(v);
        hit_ = false;
    }

  private:
    bool hit_ = false;
};

// Changes the scene at fixed steps: a teleport, a freeze and release, a block gone,
// a layer switched.
class Director : public Component {
  public:
    std::vector<Rigidbody*> balls;
    GameObject* doomed = nullptr;

  protected:
    void FixedUpdate() override {
        // Counted before the checks, so the first fixed update is step 1.
        ++step_;
        if (step_ == 3000)
            balls[0]->transform().SetPosition({0, 8, 0});
        if (step_ == 5000)
            balls[1]->SetIsKinematic(true);
        if (step_ == 5100) {
            balls[1]->SetIsKinematic(false);
            balls[1]->SetVelocity({2, 3, 0});
        }
        if (step_ == 7000)
            World::DestroyImmediate(doomed);
        // RunScene makes layers 8 and 0 ignore each other, so this ball stops meeting whatever is
        // on layer 0.
        if (step_ == 8000)
            balls[2]->gameObject().SetLayer(8);
    }

  private:
    int step_ = 0;
};

class DeterminismTest : public SceneFixture {
  protected:
    std::vector<std::uint32_t> RunScene() {
        Restart();
        Physics::IgnoreLayerCollision(8, 0);
        AddBlock("Floor", {0, -0.5f}, {10, 1});
        AddBlock("Left wall", {-5.5f, 5}, {1, 12});
        AddBlock("Right wall", {5.5f, 5}, {1, 12});
        GameObject& doomed = AddBlock("Ledge", {-2, 3}, {2, 0.5f}).gameObject();
        AddBlock("Step", {2.5f, 1.5f}, {1, 0.5f})
            .gameObject()
            .transform()
            .SetEulerAngles({0, 0, 20});
        auto disc = std::make_shared<Mesh>("disc");
        std::vector<Vec3> rim;
        for (int i = 0; i < 10; ++i) {
            // 0.6283185 is a tenth of a full turn, so ten points close the rim.
            float a = 0.6283185f * static_cast<float>(i);
            rim.push_back({0.8f * std::cos(a), 0.8f * std::sin(a), 0});
        }
        disc->SetVertices(rim);
        Place("Disc", {0.5f, 4}).AddComponent<MeshCollider>().SetSharedMesh(disc);

        Director& director = Place("Director", {}).AddComponent<Director>();
        director.doomed = &doomed;
        for (int i = 0; i < 5; ++i) {
            float f = static_cast<float>(i);
            Rigidbody& ball = AddBall("Ball", {-3 + 1.4f * f, 6 + 0.5f * f}, 0.2f + 0.05f * f);
            ball.SetVelocity({1 - 0.5f * f, 0, 0});
            ball.gameObject().AddComponent<Bouncer>();
            director.balls.push_back(&ball);
        }
        StepFixed(10000);
        // Holds in the second run too only if Restart sets the step count back to zero.
        EXPECT_EQ(Physics::StepCount(), 10000);
        std::vector<std::uint32_t> bits;
        for (Rigidbody* ball : director.balls) {
            // Bit patterns are stricter than float comparison: 0 and -0 differ, and a NaN equals
            // itself if its bits match.
            Vec3 p = ball->transform().Position();
            bits.push_back(std::bit_cast<std::uint32_t>(p.x));
            bits.push_back(std::bit_cast<std::uint32_t>(p.y));
        }
        return bits;
    }
};

TEST_F(DeterminismTest, TheSameScriptedSceneEndsBitForBitTheSameAfterTenThousandSteps) {
    std::vector<std::uint32_t> first = RunScene();
    std::vector<std::uint32_t> second = RunScene();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine::testing
