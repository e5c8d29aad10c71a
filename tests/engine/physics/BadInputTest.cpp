/*
 * Feeds the physics shapes, positions, settings, rays and layer numbers it cannot use, and checks
 * that they are logged while the simulation carries on. The tests build small scenes with
 * AddBlock, AddBall and Place, advance them with StepFixed, then compare what a LogCapture holds
 * with ball positions or raycasts. Warnings report unusable objects, rays and names; errors report
 * calls that are refused and leave the old value standing. Several message counts are exact, so
 * one extra message of the same type fails the test.
 */
#include <gmock/gmock.h>

#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class BadInputTest : public SceneFixture {
  protected:
    // Sets points but no triangles, which is enough because a mesh collider is shaped by the
    // outline of its points. The mesh name is part of the text one case expects in the log.
    static MeshPtr MeshOf(std::vector<Vec3> vertices) {
        auto mesh = std::make_shared<Mesh>("bent");
        mesh->SetVertices(vertices);
        return mesh;
    }
};

struct ShapeCase {
    const char* name;
    // Runs on an object just placed at the origin, before the first step, so no step ever sees the
    // shape in a usable state.
    std::function<void(GameObject&)> build;
    const char* logged;  // besides the object's name
};

TEST_F(BadInputTest, AShapeWithoutAreaIsLoggedByNameAndMeetsNothing) {
    const ShapeCase cases[] = {
        {"a box without width",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>().SetSize({0, 1, 1});
         },
         "BoxCollider"},
        {"a box of NaN size",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>().SetSize({kNaN, 1, 1});
         },
         "BoxCollider"},
        {"a circle of radius 0",
         [](GameObject& o) { o.AddComponent<CircleCollider>().SetRadius(0); }, "CircleCollider"},
        {"a circle of infinite radius",
         [](GameObject& o) { o.AddComponent<CircleCollider>().SetRadius(kInf); }, "CircleCollider"},
        {"a box on an object scaled to nothing",
         [](GameObject& o) {
             // A y scale of 0 drops the four corners of the box onto two points, hence the message
             // about distinct points although the box's own size is valid.
             o.transform().SetLocalScale({1, 0, 1});
             o.AddComponent<BoxCollider>();
         },
         "no area in the play plane (fewer than three distinct points)"},
        {"a circle scaled to a speck",
         [](GameObject& o) {
             // The default radius of 0.5 shrinks to 0.00005. That is still a positive, finite
             // area, so this case needs a minimum size and not just a test for zero.
             o.transform().SetLocalScale({1e-4f, 1e-4f, 1});
             o.AddComponent<CircleCollider>();
         },
         "too small"},
        {"a mesh collider without a mesh", [](GameObject& o) { o.AddComponent<MeshCollider>(); },
         "has no mesh"},
        {"a mesh of two points",
         [](GameObject& o) {
             // Three vertices, but the last two are equal, so counting vertices is not enough:
             // duplicates have to be dropped first.
             o.AddComponent<MeshCollider>().SetSharedMesh(
                 MeshOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
         },
         "fewer than three distinct points"},
        {"a mesh with its points in a line",
         [](GameObject& o) {
             o.AddComponent<MeshCollider>().SetSharedMesh(
                 MeshOf({{-1, -1, 0}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}}));
         },
         "mesh \"bent\" has no area in the play plane (all points lie in a line)"},
        {"a mesh seen edge-on",
         [](GameObject& o) {
             // All points have x = 0, so without z they become (0, -1), (0, 1) and their repeats.
             // The fifth point adds (0, 0) as a third distinct point; without it the case would be
             // about too few points instead of points in a line.
             o.AddComponent<MeshCollider>().SetSharedMesh(
                 MeshOf({{0, -1, 0}, {0, 1, 0}, {0, 1, 5}, {0, -1, 5}, {0, 0, 2}}));
         },
         "all points lie in a line"},
        {"a mesh with a NaN point",
         [](GameObject& o) {
             o.AddComponent<MeshCollider>().SetSharedMesh(
                 MeshOf({{0, 0, 0}, {1, 0, 0}, {kNaN, 1, 0}}));
         },
         "a point is not finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Starts after Restart, so the exact count below covers this case alone.
        LogCapture log;
        GameObject& broken = Place("Broken", {0, 0});
        c.build(broken);
        Rigidbody& ball = AddBall("Ball", {0, 2});
        // 60 steps of 0.02 s are 1.2 s, in which a free ball drops about 7 units: from 2 to about
        // -5, well past the -1 checked below.
        StepFixed(60);
        EXPECT_TRUE(log.Contains(LogType::Warning, "\"Broken\"")) << "the object is named";
        EXPECT_TRUE(log.Contains(LogType::Warning, c.logged));
        EXPECT_EQ(log.Count(LogType::Warning), 1u) << "once, not every step";
        EXPECT_LT(ball.transform().Position().y, -1) << "the ball falls through";
        // Looks along z through the spot where the broken shape sits. The ball is far below by now
        // and cannot be what the ray meets.
        EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 1}}).has_value());
    }
}

TEST_F(BadInputTest, AFixedShapeMeetsAgain) {
    LogCapture log;
    BoxCollider& box = AddBlock("Block", {0, 0}, {0, 1});
    // The step makes the physics meet the zero width first, so the later SetSize has to bring back
    // a shape that was already turned down.
    StepFixed();
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"Block\""));
    box.SetSize({1, 1, 1});
    Rigidbody& ball = AddBall("Ball", {0, 2});
    StepFixed(60);
    // The block's half height of 0.5 plus the ball's radius of 0.25.
    EXPECT_NEAR(ball.transform().Position().y, 0.75f, 0.02f);
}

TEST_F(BadInputTest, NonFinitePositionsAndValuesAreRefusedByNameWhileTheBodiesGoOn) {
    LogCapture log;
    BoxCollider& block = AddBlock("Block", {0, 0});
    Rigidbody& ball = AddBall("Ball", {3, 2});
    // Gives both objects working bodies at good positions, which the checks below expect them to
    // fall back on.
    StepFixed(5);

    block.transform().SetPosition({kNaN, 0, 0});
    ball.transform().SetPosition({kInf, 2, 0});
    StepFixed(5);
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"Block\" is at (nan, 0, 0)"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"Ball\" is at (inf, 2, 0)"));
    EXPECT_TRUE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 1}}).has_value())
        << "the block's body stayed where it was";
    EXPECT_TRUE(std::isfinite(ball.transform().Position().x))
        << "the ball's body carried on and wrote its place back";
    // The x of 3 can only come from the body, as the transform was set to infinity. Nothing pushes
    // the ball sideways, so x has not drifted.
    EXPECT_NEAR(ball.transform().Position().x, 3, 1e-4f);
    StepFixed(5);
    EXPECT_EQ(log.Count(LogType::Warning), 2u) << "once per object";

    log.Clear();
    // Taken before the refused calls, since the ball has been falling and its velocity is not a
    // round number.
    Vec3 velocity = ball.Velocity();
    ball.SetVelocity({kNaN, 0, 0});
    // 1e30 is finite, so the velocity check needs an upper limit as well as a test for NaN and
    // infinity.
    ball.SetVelocity({1e30f, 0, 0});
    ball.SetMass(0);
    ball.SetMass(kNaN);
    ball.SetDrag(-1);
    ball.SetGravityScale(kInf);
    block.SetFriction(-1);
    block.SetBounciness(kNaN);
    Physics::SetGravity({kNaN, 0, 0});
    // One error for each of the nine calls above: two velocities, two masses, drag, gravity scale,
    // friction, bounciness and gravity.
    EXPECT_EQ(log.Count(LogType::Error), 9u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Rigidbody on \"Ball\": velocity (nan, 0, 0)"));
    EXPECT_TRUE(log.Contains(LogType::Error, "BoxCollider on \"Block\": friction"));
    EXPECT_EQ(ball.Velocity(), velocity);
    EXPECT_EQ(ball.Mass(), 1);
    EXPECT_EQ(Physics::Gravity(), (Vec3{0, -9.81f, 0}));
    StepFixed(5);
    EXPECT_TRUE(std::isfinite(ball.transform().Position().y));
}

struct RayCase {
    const char* name;
    Ray ray;
    float maxDistance;
    const char* logged;
};

TEST_F(BadInputTest, ARayWithoutDirectionOrLengthIsLoggedAndHitsNothing) {
    AddBlock("Block", {0, 0});
    const RayCase cases[] = {
        {"no direction", {{0, 0, -10}, {0, 0, 0}}, Physics::kInfinity, "has no direction"},
        {"a NaN direction", {{0, 0, -10}, {kNaN, 0, 1}}, Physics::kInfinity, "has no direction"},
        {"a NaN origin", {{kNaN, 0, -10}, {0, 0, 1}}, Physics::kInfinity, "no finite point"},
        {"length 0", {{0, 0, -10}, {0, 0, 1}}, 0, "has length 0"},
        {"a negative length", {{0, 0, -10}, {0, 0, 1}}, -1, "has length -1"},
        {"a NaN length", {{0, 0, -10}, {0, 0, 1}}, kNaN, "has length nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Both queries get the same ray, as each has to cope with it by itself: one returns no
        // hit, the other an empty list.
        EXPECT_FALSE(Physics::Raycast(c.ray, c.maxDistance).has_value());
        EXPECT_TRUE(Physics::RaycastAll(c.ray, c.maxDistance).empty());
        EXPECT_TRUE(log.Contains(LogType::Warning, "Physics.Raycast: the ray from"));
        EXPECT_TRUE(log.Contains(LogType::Warning, c.logged));
    }
    // An unnormalised direction is fine: distances are in world units.
    auto hit = Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 4}});
    ASSERT_TRUE(hit);
    // The block's centre plane is 10 units from z = -10. Measured in lengths of the direction
    // vector, which is 4 long, the result would be 2.5.
    EXPECT_NEAR(hit->distance, 10, 1e-4f);
}

TEST_F(BadInputTest, LayersOutsideTheTableAreRefusedByNumber) {
    LogCapture log;
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 0));
    LayerMask::SetLayerName(40, "Far");
    LayerMask::SetLayerName(8, "Default");  // taken by layer 0
    // Default is layer 0, so its mask is 1 << 0 = 1. The unknown name adds no bit, and the result
    // also shows that layer 8 did not take the name over.
    EXPECT_EQ(LayerMask::GetMask("Nowhere", "Default"), 1);
    // The four refused calls above. The unknown name in GetMask is only a warning and does not
    // count here.
    EXPECT_EQ(log.Count(LogType::Error), 4u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no layer is named \"Nowhere\""));

    // An object on a layer past 31 counts as layer 0 and still collides.
    AddBlock("Block", {0, 0}, {1, 1}, 77);
    Rigidbody& ball = AddBall("Ball", {0, 2});
    StepFixed(60);
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"Block\" is on layer 77"));
    EXPECT_NEAR(ball.transform().Position().y, 0.75f, 0.02f);
}

// Each of these stopped the program inside the physics library (an assertion): a planar
// ray whose end rounds onto its start, one from far outside the usable range, a dynamic
// body with a small collider far from its origin; a mass of 1e-40 turned poses into NaN.
TEST_F(BadInputTest, RaysAndBodiesAtTheEdgesOfTheNumbersNeverStopTheProgram) {
    AddBlock("Block", {0, 0});
    struct PlanarRay {
        const char* name;
        Ray ray;
        float maxDistance;
        bool hits;
    };
    // Floats near 1e6 lie 0.0625 apart, so 1e6 + 0.001 rounds back to 1e6 and the first ray has no
    // length left. The rays from 1e30 miss even when aimed at the block, while one from -1e6 still
    // hits.
    const PlanarRay rays[] = {
        {"an end that rounds onto its start", {{1e6f, 0, 0}, {1, 0, 0}}, 1e-3f, false},
        {"from 1e30 toward the block", {{1e30f, 0, 0}, {-1, 0, 0}}, Physics::kInfinity, false},
        {"from 1e30 and short", {{1e30f, 0, 0}, {-1, 0, 0}}, 5, false},
        {"from the edge of the range to the block", {{-1e6f, 0, 0}, {1, 0, 0}}, 2e6f, true},
        {"along the field", {{-5, 0, 0}, {1, 0, 0}}, Physics::kInfinity, true},
    };
    for (const PlanarRay& c : rays) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Physics::Raycast(c.ray, c.maxDistance).has_value(), c.hits);
        EXPECT_EQ(!Physics::RaycastAll(c.ray, c.maxDistance).empty(), c.hits);
    }
    auto along = Physics::Raycast(Ray{{-5, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(along);
    // From x = -5 to the block's left face at x = -0.5.
    EXPECT_NEAR(along->distance, 4.5f, 1e-3f);
    auto far = Physics::Raycast(Ray{{-1e6f, 0, 0}, {1, 0, 0}}, 2e6f);
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->distance, 1e6f - 0.5f, 1);

    // A 0.25 circle 700 units from its body's origin.
    GameObject& body = Place("Carrier", {0, 5});
    Rigidbody& rigidbody = body.AddComponent<Rigidbody>();
    // The position is in world space, so the circle lies 700 units from the carrier's origin while
    // belonging to its body.
    Place("Far wheel", {700, 5}, &body.transform()).AddComponent<CircleCollider>().SetRadius(0.25f);
    StepFixed(30);
    EXPECT_TRUE(std::isfinite(body.transform().Position().y));
    EXPECT_LT(body.transform().Position().y, 5) << "it falls as a body should";

    LogCapture log;
    Rigidbody& feather = AddBall("Feather", {3, 3});
    feather.SetMass(1e-40f);
    feather.SetMass(1e-9f);
    // 1e-40 is below the smallest normal float, 1e-9 is an ordinary one; both are refused, so the
    // limit is a chosen minimum mass and not merely a test for zero.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_EQ(feather.Mass(), 1);
    // The limit itself is the hardest mass to simulate that is meant to be usable, so the steps
    // below run with it.
    feather.SetMass(Rigidbody::kMinMass);
    StepFixed(30);
    EXPECT_TRUE(std::isfinite(feather.transform().Position().y));
    EXPECT_TRUE(std::isfinite(rigidbody.Velocity().y));
}

}  // namespace
}  // namespace engine::testing
