#include <gmock/gmock.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class BodyTest : public SceneFixture {};

TEST_F(BodyTest, AFrozenBodyHoldsStillAndResumesWithTheVelocityItsOwnerKept) {
    Rigidbody& ball = AddBall("Ball", {0, 10});
    ball.SetVelocity({2, 0, 0});
    StepFixed(10);
    Vec3 kept = ball.Velocity();
    Vec3 frozenAt = ball.transform().Position();
    EXPECT_LT(kept.y, -1.5f);

    ball.SetIsKinematic(true);
    EXPECT_EQ(ball.Velocity(), Vec3{});
    ball.SetVelocity({5, 5, 0});  // a kinematic body keeps none
    StepFixed(20);
    EXPECT_EQ(ball.transform().Position(), frozenAt);
    EXPECT_EQ(ball.Velocity(), Vec3{});

    ball.SetIsKinematic(false);
    EXPECT_EQ(ball.Velocity(), Vec3{}) << "a released body starts at rest";
    ball.SetVelocity(kept);
    StepFixed(1);
    EXPECT_NEAR(ball.Velocity().x, kept.x, 1e-5f);
    EXPECT_NEAR(ball.Velocity().y, kept.y - 9.81f * Time::kFixedDeltaTime, 1e-4f);
    EXPECT_NEAR(ball.transform().Position().x, frozenAt.x + kept.x * Time::kFixedDeltaTime, 1e-4f);
}

TEST_F(BodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody& ball = AddBall("Ball", {0, 10});
    StepFixed(10);
    Vec3 velocity = ball.Velocity();
    ball.transform().SetPosition({3, 20, 0});
    StepFixed(1);
    Vec3 expectedVelocity = velocity + Vec3{0, -9.81f * Time::kFixedDeltaTime, 0};
    ExpectNear(ball.Velocity(), expectedVelocity, 1e-4f);
    ExpectNear(ball.transform().Position(), {3, 20 + expectedVelocity.y * Time::kFixedDeltaTime, 0},
               1e-4f);
}

TEST_F(BodyTest, BodiesWriteBackPositionAndTurnButKeepTheirZ) {
    GameObject& crate = Place("Crate", {0, 5, 3});
    crate.AddComponent<BoxCollider>();
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    body.SetAngularDrag(0);
    body.SetAngularVelocity(90);
    StepFixed(50);  // one second
    ExpectNear(crate.transform().Position(), {1, 5, 3}, 1e-3f);
    EXPECT_NEAR(crate.transform().EulerAngles().z, 90, 0.1f);
}

TEST_F(BodyTest, CollidersBelowABodyMoveWithItAndReportToItsObject) {
    Journal journal;
    BoxCollider& floor = AddBlock("Floor", {0, 0}, {4, 1});
    Rigidbody& cart = AddBall("Cart", {0, 3});
    cart.gameObject().AddComponent<ContactLog>(journal);
    GameObject& foot = Place("Foot", {0, 2, 0}, &cart.transform());
    BoxCollider& footBox = foot.AddComponent<BoxCollider>();
    foot.AddComponent<ContactLog>(journal);
    EXPECT_EQ(footBox.AttachedRigidbody(), &cart);
    EXPECT_EQ(floor.AttachedRigidbody(), nullptr);

    StepFixed(60);
    // The foot (1 below the ball, half a unit tall) lands first and carries the ball.
    EXPECT_NEAR(foot.transform().Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(cart.transform().Position().y, 2.0f, 0.05f);
    EXPECT_THAT(journal, ::testing::ElementsAre("Foot enter Floor", "Cart enter Floor"));
}

TEST_F(BodyTest, ARigidbodyAddedOrRemovedLaterTakesItsCollidersAlongOrLeavesThemStatic) {
    BoxCollider& crate = AddBlock("Crate", {0, 5});
    StepFixed(10);
    EXPECT_EQ(crate.transform().Position().y, 5) << "a collider of its own is static";

    Rigidbody& body = crate.gameObject().AddComponent<Rigidbody>();
    StepFixed(10);
    EXPECT_LT(crate.transform().Position().y, 4.9f);
    EXPECT_EQ(crate.AttachedRigidbody(), &body);

    World::DestroyImmediate(&body);
    float stoppedAt = crate.transform().Position().y;
    StepFixed(10);
    EXPECT_EQ(crate.transform().Position().y, stoppedAt);
    EXPECT_EQ(crate.AttachedRigidbody(), nullptr);
    // And it is still there to be met.
    Rigidbody& ball = AddBall("Ball", {0, stoppedAt + 2});
    StepFixed(60);
    EXPECT_NEAR(ball.transform().Position().y, stoppedAt + 0.75f, 0.02f);
}

// A body switched on or off re-attaches only the colliders under it, and those it must:
// a still collider below a body switched on hangs on it (a ball landing on it pushes the
// body), and hangs on its own again, there to be met, once the body is switched off.
TEST_F(BodyTest, ABodySwitchedOnOrOffAboveAStillColliderTakesItAlongOrLetsItGo) {
    GameObject& cart = Place("Cart", {0, 5, 0});
    Rigidbody& body = cart.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetEnabled(false);
    GameObject& foot = Place("Foot", {0, 4, 0}, &cart.transform());
    foot.AddComponent<BoxCollider>();
    StepFixed(10);

    body.SetEnabled(true);
    StepFixed(2);
    EXPECT_EQ(cart.transform().Position().y, 5) << "weightless and at rest";
    Rigidbody& ball = AddBall("Ball", {0, 6.5f});
    ball.SetUseGravity(false);
    ball.SetVelocity({0, -8, 0});
    StepFixed(30);
    EXPECT_LT(cart.transform().Position().y, 4.9f) << "the ball pushed the cart through its foot";

    body.SetEnabled(false);
    const float footAt = foot.transform().Position().y;
    ball.transform().SetPosition({0, footAt + 2, 0});
    ball.SetUseGravity(true);
    ball.SetVelocity({});
    StepFixed(60);
    EXPECT_NEAR(ball.transform().Position().y, footAt + 0.75f, 0.02f) << "the foot holds it";
}

// More bodies switched on between two steps than the physics keeps note of: every collider
// looks again, so the still foot of the last one hangs on its cart too.
TEST_F(BodyTest, ManyBodiesSwitchedOnAtOnceEachTakeTheirCollidersAlong) {
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 100; ++i) {
        GameObject& cart = Place("Cart", {static_cast<float>(3 * i), 5, 0});
        bodies.push_back(&cart.AddComponent<Rigidbody>());
        bodies.back()->SetUseGravity(false);
        bodies.back()->SetEnabled(false);
        Place("Foot", {static_cast<float>(3 * i), 4, 0}, &cart.transform())
            .AddComponent<BoxCollider>();
    }
    StepFixed(2);
    for (Rigidbody* body : bodies)
        body->SetEnabled(true);
    StepFixed(2);
    Rigidbody& ball = AddBall("Ball", {3 * 99, 6.5f});
    ball.SetUseGravity(false);
    ball.SetVelocity({0, -8, 0});
    StepFixed(30);
    EXPECT_LT(bodies.back()->transform().Position().y, 4.9f) << "the ball pushed the last cart";
}

TEST_F(BodyTest, AnInactiveBodyKeepsWhatWasSetAndStartsWithItWhenActivated) {
    GameObject& star = Place("Star", {0, 0});
    star.SetActive(false);
    star.AddComponent<CircleCollider>();
    Rigidbody& body = star.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({6, 6, 0});
    StepFixed(5);
    EXPECT_EQ(star.transform().Position(), Vec3{});
    star.SetActive(true);
    StepFixed(50);
    ExpectNear(star.transform().Position(), {6, 6, 0}, 1e-3f);
}

// A thin moving plate is crossed in one step by a fast ball: only continuous collision
// stops it. Static bodies are always swept; bodies that move are swept only for bullets.
TEST_F(BodyTest, ABulletCannotPassThroughAThinMovingBodyInOneStep) {
    for (bool bullet : {false, true}) {
        GameObject& plate = Place("Plate", {0, 0});
        plate.AddComponent<BoxCollider>().SetSize({4, 0.05f, 1});
        Rigidbody& plateBody = plate.AddComponent<Rigidbody>();
        plateBody.SetUseGravity(false);
        plateBody.SetMass(1000);
        Rigidbody& ball = AddBall("Ball", {0, 3}, 0.1f);
        ball.SetUseGravity(false);
        ball.SetBullet(bullet);
        EXPECT_EQ(ball.IsBullet(), bullet);
        ball.SetVelocity({0, -400, 0});  // 8 units a step
        StepFixed(3);
        if (bullet)
            EXPECT_GT(ball.transform().Position().y, 0) << "the bullet stopped on the plate";
        else
            EXPECT_LT(ball.transform().Position().y, -1) << "without sweeping it went through";
        World::DestroyImmediate(&plate);
        World::DestroyImmediate(&ball.gameObject());
        StepFixed(1);
    }
}

}  // namespace
}  // namespace engine::testing
